#include "settings/reads.h"

#include "link/link.h"
#include "link/port_redirect.h"
#include "protocol/input_rules.h"
#include "resources/resource.h"
#include "settings/messages.h"

const ByteRead READ_POWEROFF = {ITEM_POWEROFF, DECODE_RAW, USB_STATUS_BUDGET_MS, true};
const ByteRead READ_CMDSYS = {ITEM_CMDSYS, DECODE_RAW, CMDSYS_STATUS_BUDGET_MS, true};
const ByteRead READ_AUTOSLEEP = {ITEM_AUTOSLEEP, DECODE_RAW, USB_STATUS_BUDGET_MS, true};
const ByteRead READ_AUTOSLEEP_OFF = {ITEM_AUTOSLEEP_OFF, DECODE_RAW, USB_STATUS_BUDGET_MS, true};
const ByteRead READ_POWERSAVE = {ITEM_SHARED_08, DECODE_POWERSAVE, USB_STATUS_BUDGET_MS, true};
const ByteRead READ_PIN_STATE = {ITEM_PIN_STATE, DECODE_PIN_STATE, USB_STATUS_BUDGET_MS, true};
const ByteRead READ_FIND = {ITEM_SHARED_08, DECODE_FIND, USB_STATUS_BUDGET_MS, true};
const ByteRead READ_FIND_IN_CHANGE = {ITEM_SHARED_08, DECODE_FIND, USB_STATUS_BUDGET_MS, false};

// A name reads as its first 12 characters on a serial port, and whole (as
// far as the receive buffer goes) through the port library.
const TextRead READ_DEVNAME = {ITEM_DEVNAME, DEVNAME_MAX, TEXT_REPLY_KEPT};
const TextRead READ_PIN_CODE = {ITEM_PINCODE, TEXT_REPLY_KEPT, TEXT_REPLY_KEPT};
const TextRead READ_ADDRESS = {ITEM_ADDRESS, ADDRESS_TEXT_SIZE - 1, ADDRESS_TEXT_SIZE - 1};

namespace {

int ask(Line &line, Item item, DWORD timeout_ms)
{
    unsigned char command[COMMAND_MAX];
    const std::uint32_t len = static_cast<std::uint32_t>(build_read(item, command));
    return line_send(line, command, len, timeout_ms);
}

int byte_over(Line &line, const ByteRead &read, DWORD *dst, DWORD timeout_ms)
{
    unsigned char reply = 0;
    if (!ask(line, read.item, timeout_ms) || !line_take(line, &reply, 1, timeout_ms))
        return 0;
    *dst = decode_byte(read.decode, reply);
    return 1;
}

// The reply of a text item, whole, with the length it announced.
int text_reply_over(Line &line, Item item, unsigned char reply[TEXT_REPLY_SIZE], unsigned *length,
                    DWORD timeout_ms)
{
    return ask(line, item, timeout_ms)
           && take_text_reply([&line, timeout_ms](unsigned char *p, std::uint32_t n) {
                  return line_take(line, p, n, timeout_ms) != 0;
              }, reply, length);
}

int text_over(Line &line, const TextRead &read, unsigned keep, char dst[TEXT_MAX], DWORD timeout_ms)
{
    unsigned char reply[TEXT_REPLY_SIZE] = {};
    int ok = 0;
    if (item_spec(read.item).reply == REPLY_ADDRESS) {
        ok = ask(line, read.item, timeout_ms) && line_take(line, reply, ADDRESS_SIZE, timeout_ms);
        if (ok)
            format_address(reply, dst);
    } else {
        ok = text_reply_over(line, read.item, reply, NULL, timeout_ms);
        if (ok)
            text_of_reply(reply, keep, dst);
    }
    // The reply may have been a PIN code.
    wipe(reply, sizeof reply);
    return ok;
}

// Keeps the failed step's error code for the caller's message across the
// close, which may overwrite it.
int close_failed(HANDLE port)
{
    const DWORD error = GetLastError();
    serial_close(port);
    SetLastError(error);
    return 0;
}

// Runs exchange(line) on a connection of serial_open_checked before closing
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
        ok = exchange(serial.line);
    }
    if (!ok)
        return close_failed(port);
    serial_close(port);
    return 1;
}

// What a USB read sends before its own command.
int usb_prologue(Line &line, DWORD status_budget_ms, bool mode_switch)
{
    unsigned char status[STATUS_REPLY_SIZE];
    if (!line_request_status(line, false, status, status_budget_ms) || !check_model(status, g_app.model_code))
        return 0;
    if (mode_switch)
        line_send(line, CMD_MODE_SWITCH, sizeof CMD_MODE_SWITCH, COMMAND_TIMEOUT_MS);
    return 1;
}

}  // namespace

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

int byte_exchange(Line &line, const ByteRead &read, DWORD *dst, DWORD timeout_ms)
{
    return byte_over(line, read, dst, timeout_ms);
}

int byte_serial_read(const ByteRead &read, DWORD *dst)
{
    return serial_read([&](Line &line) { return byte_exchange(line, read, dst, COMMAND_TIMEOUT_MS); });
}

int byte_usb_read(const ByteRead &read, const char *port_name, DWORD *dst, DWORD timeout_ms)
{
    Line &line = usb_line(port_name);
    return usb_prologue(line, read.usb_status_budget_ms, read.usb_mode_switch)
           && byte_over(line, read, dst, timeout_ms);
}

int text_exchange(Line &line, const TextRead &read, char dst[TEXT_MAX], DWORD timeout_ms)
{
    return text_over(line, read, read.serial_keep, dst, timeout_ms);
}

int text_serial_read(const TextRead &read, char dst[TEXT_MAX])
{
    return serial_read([&](Line &line) { return text_exchange(line, read, dst, COMMAND_TIMEOUT_MS); });
}

int text_usb_read(const TextRead &read, const char *port_name, char dst[TEXT_MAX], DWORD timeout_ms)
{
    Line &line = usb_line(port_name);
    return usb_prologue(line, USB_STATUS_BUDGET_MS, true) && text_over(line, read, read.usb_keep, dst, timeout_ms);
}

int text_read_back(Line *line, Item item, unsigned char reply[TEXT_REPLY_SIZE], unsigned *length)
{
    if (line != NULL)
        return text_reply_over(*line, item, reply, length, COMMAND_TIMEOUT_MS);
    Line &usb = usb_line(g_app.port_name);
    return usb_prologue(usb, USB_STATUS_BUDGET_MS, true)
           && text_reply_over(usb, item, reply, length, COMMAND_TIMEOUT_MS);
}

int read_by_port_kind(ReadFn read, void *context, DWORD *error)
{
    if (g_app.port_kind == PORT_UNSUPPORTED) {
        *error = 0;
        return 0;
    }
    if (!switch_port_to_file()) {
        *error = ERROR_BUSY;
        return 0;
    }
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
    if (!ok && error == ERROR_BUSY)
        show_error_text(page, IDS_PRINTER_BUSY);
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
        return byte_usb_read(*call->read, g_app.port_name, call->current, COMMAND_TIMEOUT_MS);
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
        return text_usb_read(*call->read, g_app.port_name, call->current, COMMAND_TIMEOUT_MS);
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
