// The printer as one operation reaches it, and the reads of one item over
// it: the line of an open serial connection, checked and switched to
// commands by its opener, or the port library's line, where every read
// makes its own status request.
#ifndef VX318UT_SESSION_PRINTER_LINK_H
#define VX318UT_SESSION_PRINTER_LINK_H

#include <cstdint>

#include "core/commands.h"
#include "core/line.h"
#include "session/requests.h"
#include "session/settings_table.h"

struct DeviceLink {
    Line *line;
    bool usb;
    std::uint32_t model_code;
};

// Each gives 1 with the value in *dst, or 0 with *dst untouched.
int read_item_byte(DeviceLink &d, const ItemRead &read, std::uint32_t *dst);
int read_item_text(DeviceLink &d, const ItemRead &read, char dst[SESSION_TEXT_SIZE]);

// A setting's own read into value, which is known only when it was read.
int read_into(DeviceLink &d, SettingId setting, SettingValue &value);

// A name or PIN code read back after its set command: the reply's bytes (as
// far as the buffer goes) and the length it announced, for a compare on the
// whole length. arriving, when given, is where the bytes land first
// (TEXT_REPLY_MAX bytes), wiped before this returns.
int read_text_back(DeviceLink &d, Item item, unsigned char reply[TEXT_REPLY_SIZE], unsigned *length,
                   unsigned char *arriving = nullptr);

#endif
