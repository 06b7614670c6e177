// Reads every setting of the printer once, in the order the printer is
// asked, into g_app: the whole-device read that opens its own connection,
// and the record a factory reset's re-read fills on its connection. Neither
// shows anything itself: what is shown, and where, is the caller's view,
// told before each read and after it, once g_app holds what was read.
#ifndef VX318UT_SETTINGS_FILL_H
#define VX318UT_SETTINGS_FILL_H

#include <windows.h>

#include "session/fill_phase.h"
#include "session/setting_id.h"

// The window's names for the settings as a fill tells them.
enum FillStep {
    FILL_POWEROFF = SETTING_POWEROFF,
    FILL_CMDSYS = SETTING_CMDSYS,
    FILL_AUTOSLEEP = SETTING_AUTOSLEEP,
    FILL_AUTOSLEEP_OFF = SETTING_AUTOSLEEP_OFF,
    FILL_POWERSAVE = SETTING_POWERSAVE,
    FILL_DEVNAME = SETTING_DEVNAME,
    FILL_PIN_STATE = SETTING_PIN,
    FILL_FIND = SETTING_DEVICEFIND,
    FILL_ADDRESS = SETTING_ADDRESS,
    FILL_STEPS = SETTING_COUNT
};

struct FillView {
    void (*tell)(void *context, FillStep step, FillPhase phase);
    void *context;
};

// One serial connection for all nine reads, checked once and switched to
// commands once, with a plain COM queue on "FILE:" for exactly that time;
// on USB one read after another. A printer that does not answer leaves
// every value unknown; settings_read, when given, gets how many were read.
// 0 when the port could not be taken, with the switch's refusal in *why
// (link/port_redirect.h): nothing was sent, g_app keeps its values and the
// view was told nothing.
int read_whole_device(const FillView &view, DWORD *why, int *settings_read = NULL);

#endif
