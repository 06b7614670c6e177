#include "settings/reads.h"

#include "link/link.h"
#include "link/port_redirect.h"
#include "resources/resource.h"
#include "settings/messages.h"

namespace {

// Keeps the failed step's error code for the caller's message across the
// close, which may overwrite it.
int close_failed(HANDLE port)
{
    const DWORD error = GetLastError();
    serial_close(port);
    SetLastError(error);
    return 0;
}

// Runs exchange(link) on a connection of serial_open_checked before closing
// it again.
template <class Exchange>
int serial_read(Exchange exchange)
{
    HANDLE port = serial_open_checked();
    if (port == INVALID_HANDLE_VALUE)
        return 0;
    int ok = 0;
    {
        SerialLine serial(port);
        DeviceLink d = serial_link(serial.line);
        ok = exchange(d);
    }
    if (!ok)
        return close_failed(port);
    serial_close(port);
    return 1;
}

int byte_read_on(DeviceLink &d, const ByteRead &read, DWORD *dst)
{
    std::uint32_t value = 0;
    if (!read_byte(d, read, &value))
        return 0;
    *dst = value;
    return 1;
}

int text_read_on(DeviceLink &d, const TextRead &read, char dst[TEXT_MAX])
{
    char text[DEVICE_TEXT_SIZE] = {};
    if (!read_text(d, read, text))
        return 0;
    lstrcpynA(dst, text, TEXT_MAX);
    return 1;
}

}  // namespace

DeviceLink serial_link(Line &line)
{
    const DeviceLink d = {&line, false, g_app.model_code};
    return d;
}

DeviceLink usb_link(void)
{
    Line &line = usb_line(g_app.port_name);
    // An earlier operation may have given the line up while the printer
    // kept talking; this one waits for it to fall quiet again, and only
    // then gives up in its turn.
    line.lost = false;
    const DeviceLink d = {&line, true, g_app.model_code};
    return d;
}

HANDLE serial_open_checked(void)
{
    SerialStep step = SERIAL_OK;
    HANDLE port = serial_open(g_app.port_kind, g_app.port_name, &step, NULL, NULL);
    if (port == INVALID_HANDLE_VALUE)
        return port;
    SerialLine serial(port);
    unsigned char status[STATUS_REPLY_SIZE];
    if (!request_status_serial(port, serial.line, SERIAL_BAUD, status) || !check_model(status, g_app.model_code)) {
        close_failed(port);
        return INVALID_HANDLE_VALUE;
    }
    line_send(serial.line, CMD_MODE_SWITCH, sizeof CMD_MODE_SWITCH, COMMAND_TIMEOUT_MS);
    return port;
}

int byte_serial_read(const ByteRead &read, DWORD *dst)
{
    return serial_read([&](DeviceLink &d) { return byte_read_on(d, read, dst); });
}

int byte_usb_read(const ByteRead &read, DWORD *dst)
{
    DeviceLink d = usb_link();
    return byte_read_on(d, read, dst);
}

int text_serial_read(const TextRead &read, char dst[TEXT_MAX])
{
    return serial_read([&](DeviceLink &d) { return text_read_on(d, read, dst); });
}

int text_usb_read(const TextRead &read, char dst[TEXT_MAX])
{
    DeviceLink d = usb_link();
    return text_read_on(d, read, dst);
}

int read_by_port_kind(ReadFn read, void *context, DWORD *error)
{
    if (g_app.port_kind == PORT_UNSUPPORTED) {
        *error = 0;
        return 0;
    }
    if (!switch_port_to_file(error))
        return 0;
    const int ok = read(g_app.port_kind == PORT_USB, context);
    *error = GetLastError();
    restore_port();
    return ok;
}

int dispatch_read(HWND page, ReadFn read, void *context)
{
    if (g_app.port_kind == PORT_UNSUPPORTED) {
        show_error_text(page, IDS_READ_UNSUPPORTED);
        return 0;
    }
    DWORD error = 0;
    const int ok = read_by_port_kind(read, context, &error);
    if (!ok && refusal_text(error) != 0)
        show_error_text(page, refusal_text(error));
    else if (!ok)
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
        return byte_usb_read(*call->read, call->current);
    return byte_serial_read(*call->read, call->current);
}

struct TextReadCall {
    const TextRead *read;
    char *current;
};

int read_text_by_transport(bool usb, void *context)
{
    const TextReadCall *call = static_cast<const TextReadCall *>(context);
    if (usb)
        return text_usb_read(*call->read, call->current);
    return text_serial_read(*call->read, call->current);
}

}  // namespace

int read_byte_setting(HWND page, const ByteRead &read, DWORD *current)
{
    *current = VALUE_UNKNOWN;
    ByteReadCall call = {&read, current};
    return dispatch_read(page, read_byte_by_transport, &call);
}

int read_text_setting(HWND page, const TextRead &read, char current[TEXT_MAX])
{
    lstrcpynA(current, g_app.placeholder, TEXT_MAX);
    TextReadCall call = {&read, current};
    return dispatch_read(page, read_text_by_transport, &call);
}

int read_byte_quietly(const ByteRead &read, DWORD *dst, DWORD *error)
{
    ByteReadCall call = {&read, dst};
    return read_by_port_kind(read_byte_by_transport, &call, error);
}

int read_text_quietly(const TextRead &read, char dst[TEXT_MAX], DWORD *error)
{
    TextReadCall call = {&read, dst};
    return read_by_port_kind(read_text_by_transport, &call, error);
}
