#include "session/printer_link.h"

#include "core/status_frame.h"
#include "session/connection.h"

namespace {

int ask(Line &line, Item item)
{
    unsigned char command[COMMAND_MAX];
    const std::uint32_t len = static_cast<std::uint32_t>(build_read(item, command));
    return line_ask(line, command, len, COMMAND_TIMEOUT_MS);
}

// The length byte is the head of the reply, the text its end.
int take_text(Line &line, Item item, unsigned char reply[TEXT_REPLY_SIZE], unsigned *length,
              unsigned char *arriving = nullptr)
{
    if (!ask(line, item))
        return 0;
    bool head = true;
    unsigned announced = 0;
    const bool ok = take_text_reply([&line, &head](unsigned char *p, std::uint32_t n) {
        const int taken = head ? line_take_head(line, p, n, COMMAND_TIMEOUT_MS) : line_take(line, p, n, COMMAND_TIMEOUT_MS);
        head = false;
        return taken != 0;
    }, reply, &announced, arriving);
    if (!ok || (announced == 0 && !line_reply_ends(line)))
        return 0;
    if (length != nullptr)
        *length = announced;
    return 1;
}

// What a USB read sends before its own command.
int usb_prologue(DeviceLink &d, std::uint32_t status_budget_ms, bool mode_switch)
{
    unsigned char status[STATUS_REPLY_SIZE];
    if (!line_request_status(*d.line, false, status, status_budget_ms) || !check_model(status, d.model_code))
        return 0;
    if (mode_switch)
        send_mode_switch(*d.line);
    return 1;
}

}  // namespace

int read_item_byte(DeviceLink &d, const ItemRead &read, std::uint32_t *dst)
{
    if (d.usb && !usb_prologue(d, read.usb_status_budget_ms, read.usb_mode_switch))
        return 0;
    unsigned char reply = 0;
    if (!ask(*d.line, read.item) || !line_take(*d.line, &reply, 1, COMMAND_TIMEOUT_MS))
        return 0;
    *dst = decode_byte(read.decode, reply);
    return 1;
}

int read_item_text(DeviceLink &d, const ItemRead &read, char dst[SESSION_TEXT_SIZE])
{
    if (d.usb && !usb_prologue(d, read.usb_status_budget_ms, read.usb_mode_switch))
        return 0;
    unsigned char reply[TEXT_REPLY_SIZE] = {};
    int ok = 0;
    if (item_spec(read.item).reply == REPLY_ADDRESS) {
        ok = ask(*d.line, read.item) && line_take(*d.line, reply, ADDRESS_SIZE, COMMAND_TIMEOUT_MS);
        if (ok)
            format_address(reply, dst);
    } else {
        ok = take_text(*d.line, read.item, reply, nullptr);
        if (ok)
            text_of_reply(reply, d.usb ? read.usb_keep : read.serial_keep, dst);
    }
    return ok;
}

int read_into(DeviceLink &d, SettingId setting, SettingValue &value)
{
    const SettingRow &row = setting_row(setting);
    const bool text = row.kind == KIND_NAME || row.kind == KIND_ADDRESS;
    value.known = text ? read_item_text(d, row.read, value.text) != 0 : read_item_byte(d, row.read, &value.number) != 0;
    return value.known;
}

int read_text_back(DeviceLink &d, Item item, unsigned char reply[TEXT_REPLY_SIZE], unsigned *length,
                   unsigned char *arriving)
{
    if (d.usb && !usb_prologue(d, USB_STATUS_BUDGET_MS, true))
        return 0;
    return take_text(*d.line, item, reply, length, arriving);
}
