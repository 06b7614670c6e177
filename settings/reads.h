// Reads of a setting's current value: the exchange on an open serial
// connection, the serial read that opens its own connection, the USB read
// through the port library, and the read button's dispatch by port kind.
#ifndef VX318UT_SETTINGS_READS_H
#define VX318UT_SETTINGS_READS_H

#include <windows.h>

#include "protocol/commands.h"

enum { COMMAND_TIMEOUT_MS = 500, USB_STATUS_BUDGET_MS = 2000 };

// A setting stored in one byte of the printer: what to ask and how the reply
// byte becomes the value.
struct ByteRead {
    Item item;
    ByteDecode decode;
    DWORD usb_status_budget_ms;
};

extern const ByteRead READ_AUTOSLEEP;
extern const ByteRead READ_AUTOSLEEP_OFF;

// Each gives 1 with the value stored in *dst, or 0 with *dst untouched.
int byte_exchange(HANDLE port, const ByteRead &read, DWORD *dst, DWORD timeout_ms);
int byte_serial_read(const ByteRead &read, DWORD *dst);
int byte_usb_read(const ByteRead &read, const char *port_name, DWORD *dst, DWORD timeout_ms);

// One read by the queue's port kind, usb saying which transport to use.
typedef int (*ReadFn)(bool usb, void *context);

// Runs read with the port switch around it on a PORT_COM queue and shows the
// read button's messages on the page. Gives 1 when a value was read.
int dispatch_read(HWND page, ReadFn read, void *context);

// The read button of a one-byte setting: the value is unknown until read.
int read_byte_setting(HWND page, const ByteRead &read, DWORD *current);

#endif
