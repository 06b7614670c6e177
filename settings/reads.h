// Reads of a setting's current value: the exchange on an open serial
// connection, the serial read that opens its own connection, the USB read
// through the port library, and the read button's dispatch by port kind.
#ifndef VX318UT_SETTINGS_READS_H
#define VX318UT_SETTINGS_READS_H

#include <windows.h>

#include "device/line.h"
#include "protocol/commands.h"
#include "state/app_state.h"

enum { COMMAND_TIMEOUT_MS = 500, USB_STATUS_BUDGET_MS = 2000 };

// The command system's operations give a USB printer less time to answer
// the status request than every other setting's.
enum { CMDSYS_STATUS_BUDGET_MS = 500 };

// A setting stored in one byte of the printer: what to ask and how the reply
// byte becomes the value.
struct ByteRead {
    Item item;
    ByteDecode decode;
    DWORD usb_status_budget_ms;
    bool usb_mode_switch;  // sent between the status request and the read
};

extern const ByteRead READ_POWEROFF;
extern const ByteRead READ_CMDSYS;
extern const ByteRead READ_AUTOSLEEP;
extern const ByteRead READ_AUTOSLEEP_OFF;
extern const ByteRead READ_POWERSAVE;
extern const ByteRead READ_PIN_STATE;
extern const ByteRead READ_FIND;
// The discoverability flag that a power save change keeps: on USB it follows
// the change's own mode switch and sends none.
extern const ByteRead READ_FIND_IN_CHANGE;

// Opens the queue's serial device, checks the printer and switches it to
// commands. INVALID_HANDLE_VALUE, with the failed step's error code left in
// GetLastError, when any of that fails.
HANDLE serial_open_checked(void);

// Each gives 1 with the value stored in *dst, or 0 with *dst untouched. An
// exchange runs on the line of an open serial connection.
int byte_exchange(Line &line, const ByteRead &read, DWORD *dst, DWORD timeout_ms);
int byte_serial_read(const ByteRead &read, DWORD *dst);
int byte_usb_read(const ByteRead &read, const char *port_name, DWORD *dst, DWORD timeout_ms);

// A setting the printer answers with text: a name or PIN code (a length byte
// and that many bytes), or the device address (six bytes, shown as text).
struct TextRead {
    Item item;
    unsigned serial_keep;  // characters kept of a reply on a serial port
    unsigned usb_keep;     // and through the port library
};

extern const TextRead READ_DEVNAME;
extern const TextRead READ_PIN_CODE;
extern const TextRead READ_ADDRESS;

// As above, with the text in dst, which a failed read leaves untouched.
int text_exchange(Line &line, const TextRead &read, char dst[TEXT_MAX], DWORD timeout_ms);
int text_serial_read(const TextRead &read, char dst[TEXT_MAX]);
int text_usb_read(const TextRead &read, const char *port_name, char dst[TEXT_MAX], DWORD timeout_ms);

// A name or PIN code read back after its set command, whole: the reply's
// bytes (as far as the buffer goes) and the length it announced, for a
// compare on the whole length. On a serial line the exchange alone; through
// the port library (line NULL) the whole USB read.
int text_read_back(Line *line, Item item, unsigned char reply[TEXT_REPLY_SIZE], unsigned *length);

// One read by the queue's port kind, usb saying which transport to use.
typedef int (*ReadFn)(bool usb, void *context);

// Runs read between the port switch and its restore. Gives 1 when a value
// was read, else 0 with the failed step's system error code in *error (0 on
// a PORT_UNSUPPORTED queue, ERROR_BUSY when another run holds the printer;
// nothing is read then).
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
