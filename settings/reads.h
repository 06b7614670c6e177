// Reads of a setting's current value as the windows and the console run
// them, between the queue's port switch and its restore, and the read
// button's messages.
#ifndef VX318UT_SETTINGS_READS_H
#define VX318UT_SETTINGS_READS_H

#include <windows.h>

#include "session/requests.h"
#include "session/setting_id.h"
#include "state/app_state.h"

// The settings the read buttons read: a byte or a text.
struct ByteRead {
    SettingId setting;
};
struct TextRead {
    SettingId setting;
};

extern const ByteRead READ_POWEROFF;
extern const ByteRead READ_CMDSYS;
extern const ByteRead READ_AUTOSLEEP;
extern const ByteRead READ_AUTOSLEEP_OFF;
extern const ByteRead READ_POWERSAVE;
extern const ByteRead READ_PIN_STATE;
extern const ByteRead READ_FIND;
extern const TextRead READ_DEVNAME;
extern const TextRead READ_ADDRESS;

// The read button of SETTING: 1 with the value read in value, else 0 with
// the read's message shown on the page and value as the read left it.
int read_setting_for_page(HWND page, SettingId setting, SettingValue &value);

// A read for a caller that reports on its own: the value is stored only
// when it was read. Gives 1 when it was, else 0 with the failed step's
// system error code in *error (0 on a PORT_UNSUPPORTED queue, the switch's
// refusal (link/port_redirect.h) when the port could not be taken; nothing
// is read then).
int read_byte_quietly(const ByteRead &read, DWORD *dst, DWORD *error);
int read_text_quietly(const TextRead &read, char dst[TEXT_MAX], DWORD *error);

#endif
