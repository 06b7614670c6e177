#include "settings/reads.h"

#include "link/link.h"
#include "link/port_redirect.h"
#include "resources/resource.h"
#include "settings/messages.h"

const ByteRead READ_AUTOSLEEP = {ITEM_AUTOSLEEP, DECODE_RAW, USB_STATUS_BUDGET_MS};
const ByteRead READ_AUTOSLEEP_OFF = {ITEM_AUTOSLEEP_OFF, DECODE_RAW, USB_STATUS_BUDGET_MS};

int byte_exchange(HANDLE port, const ByteRead &read, DWORD *dst, DWORD timeout_ms)
{
    unsigned char command[COMMAND_MAX];
    const DWORD len = static_cast<DWORD>(build_read(read.item, command));
    DWORD moved = 0;
    if (!timed_write(port, command, len, &moved, timeout_ms))
        return 0;
    unsigned char reply = 0;
    if (!timed_read(port, &reply, 1, &moved, timeout_ms))
        return 0;
    *dst = decode_byte(read.decode, reply);
    return 1;
}

// Keeps the failed step's error code for the caller's message across the
// close, which may overwrite it.
static int close_failed(HANDLE port)
{
    const DWORD error = GetLastError();
    serial_close(port);
    SetLastError(error);
    return 0;
}

int byte_serial_read(const ByteRead &read, DWORD *dst)
{
    SerialStep step = SERIAL_OK;
    HANDLE port = serial_open(g_app.port_kind, g_app.port_name, &step, NULL, NULL);
    if (port == INVALID_HANDLE_VALUE)
        return 0;
    unsigned char status[STATUS_REPLY_SIZE];
    if (!request_status_serial(port, SERIAL_BAUD, status) || !check_model(status, g_app.model_code))
        return close_failed(port);
    DWORD moved = 0;
    timed_write(port, CMD_MODE_SWITCH, sizeof CMD_MODE_SWITCH, &moved, COMMAND_TIMEOUT_MS);
    if (!byte_exchange(port, read, dst, COMMAND_TIMEOUT_MS))
        return close_failed(port);
    serial_close(port);
    return 1;
}

int byte_usb_read(const ByteRead &read, const char *port_name, DWORD *dst, DWORD timeout_ms)
{
    unsigned char status[STATUS_REPLY_SIZE];
    if (!request_status_usb(g_app.port_name, status, read.usb_status_budget_ms)
        || !check_model(status, g_app.model_code))
        return 0;
    portlib_write(g_app.port_name, CMD_MODE_SWITCH, sizeof CMD_MODE_SWITCH, COMMAND_TIMEOUT_MS);
    unsigned char command[COMMAND_MAX];
    const DWORD len = static_cast<DWORD>(build_read(read.item, command));
    if (!portlib_write(port_name, command, len, timeout_ms))
        return 0;
    unsigned char reply = 0;
    DWORD count = 0;
    if (!portlib_read(port_name, &reply, 1, &count, timeout_ms))
        return 0;
    *dst = decode_byte(read.decode, reply);
    return 1;
}

int dispatch_read(HWND page, ReadFn read, void *context)
{
    int ok = 0;
    DWORD error = 0;
    switch (g_app.port_kind) {
    case PORT_USB:
        ok = read(true, context);
        error = GetLastError();
        break;
    case PORT_ALIAS_COM:
        ok = read(false, context);
        error = GetLastError();
        break;
    case PORT_COM:
        switch_port_to_file();
        ok = read(false, context);
        error = GetLastError();
        restore_port();
        break;
    case PORT_UNSUPPORTED:
        show_error_text(page, IDS_READ_UNSUPPORTED);
        return 0;
    }
    if (!ok)
        show_formatted(page, IDS_READ_FAILED, error, MB_ICONERROR);
    return ok;
}

namespace {

struct ByteReadCall {
    const ByteRead *read;
    DWORD *current;
};

int read_byte_by_transport(bool usb, void *context)
{
    const ByteReadCall *call = static_cast<const ByteReadCall *>(context);
    if (usb)
        return byte_usb_read(*call->read, g_app.port_name, call->current, COMMAND_TIMEOUT_MS);
    return byte_serial_read(*call->read, call->current);
}

}  // namespace

int read_byte_setting(HWND page, const ByteRead &read, DWORD *current)
{
    *current = VALUE_UNKNOWN;
    ByteReadCall call = {&read, current};
    return dispatch_read(page, read_byte_by_transport, &call);
}
