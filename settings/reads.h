// Reads of a setting's current value as the windows and the console run
// them: the serial read that opens its own connection, the USB read through
// the port library, and the read button's dispatch by port kind.
#ifndef VX318UT_SETTINGS_READS_H
#define VX318UT_SETTINGS_READS_H

#include <windows.h>

#include "device/operations.h"
#include "state/app_state.h"

// Opens the queue's serial device, checks the printer and switches it to
// commands. INVALID_HANDLE_VALUE, with the failed step's error code left in
// GetLastError, when any of that fails.
HANDLE serial_open_checked(void);

// The printer as the queue reaches it: an open serial connection's line,
// or the port library's, taken up by one more operation.
DeviceLink serial_link(Line &line);
DeviceLink usb_link(void);

// Each gives 1 with the value stored in *dst, or 0 with *dst untouched.
int byte_serial_read(const ByteRead &read, DWORD *dst);
int byte_usb_read(const ByteRead &read, DWORD *dst);

// As above, with the text in dst, which a failed read leaves untouched.
int text_serial_read(const TextRead &read, char dst[TEXT_MAX]);
int text_usb_read(const TextRead &read, char dst[TEXT_MAX]);

// One read by the queue's port kind, usb saying which transport to use.
typedef int (*ReadFn)(bool usb, void *context);

// Runs read between the port switch and its restore. Gives 1 when a value
// was read, else 0 with the failed step's system error code in *error (0 on
// a PORT_UNSUPPORTED queue, the switch's refusal (link/port_redirect.h) when
// the port could not be taken; nothing is read then).
int read_by_port_kind(ReadFn read, void *context, DWORD *error);

// As read_by_port_kind, showing the read button's messages on the page.
int dispatch_read(HWND page, ReadFn read, void *context);

// The read button of a one-byte setting: the value is unknown until read.
int read_byte_setting(HWND page, const ByteRead &read, DWORD *current);

// The read button of a text: the placeholder until read.
int read_text_setting(HWND page, const TextRead &read, char current[TEXT_MAX]);

// A read for a caller that reports on its own: the value is stored only
// when it was read, and *error is as for read_by_port_kind.
int read_byte_quietly(const ByteRead &read, DWORD *dst, DWORD *error);
int read_text_quietly(const TextRead &read, char dst[TEXT_MAX], DWORD *error);

#endif
