#include "session/change_run.h"

#include "core/input_rules.h"
#include "session/connection.h"

namespace {

const ChangeWaits &waits_of(const SettingRow &row, const ChangeRun &run)
{
    return run.d->usb ? row.usb_waits : row.serial_waits;
}

int send(ChangeRun &run, const unsigned char *bytes, std::uint32_t len)
{
    return line_send(*run.d->line, bytes, len, COMMAND_TIMEOUT_MS);
}

// Writes a set command, reports percent and pauses after_set.
Failure send_set(const SettingRow &row, ChangeRun &run, const unsigned char *command, std::uint32_t len, int percent)
{
    // A write that fails may still have handed some or all of it over.
    run.learned.set_sent = true;
    if (!send(run, command, len))
        return FAILURE_SET;
    run.view->progress(percent);
    run.clock->wait(waits_of(row, run).after_set);
    return FAILURE_NONE;
}

// Sends byte as the item's value, reads back and compares the decoded value
// with the pending one, and learns it as the current value. The shared
// byte must come back whole as sent: its other half is another setting,
// which the commit would otherwise store as nobody chose it.
Failure set_byte_and_confirm(const SettingRow &row, ChangeRun &run, std::uint32_t byte, int percent)
{
    unsigned char command[COMMAND_MAX];
    const std::uint32_t len = static_cast<std::uint32_t>(build_set_byte(row.read.item, byte, command));
    const Failure sent = send_set(row, run, command, len, percent);
    if (sent != FAILURE_NONE)
        return sent;
    ItemRead raw = row.read;
    raw.decode = DECODE_RAW;
    std::uint32_t stored = 0;
    if (!read_item_byte(*run.d, raw, &stored))
        return FAILURE_READBACK;
    const std::uint32_t value = decode_byte(row.read.decode, static_cast<unsigned char>(stored));
    if (!readback_matches(value, run.request->number) || (row.read.item == ITEM_SHARED_08 && stored != (byte & 0xFF)))
        return FAILURE_MISMATCH;
    run.learned.current.number = value;
    run.learned.current.known = true;
    return FAILURE_NONE;
}

// After the read-backs: reports percent, pauses, commits when the item takes
// one, pauses, reports 100.
Failure finish_change(const SettingRow &row, ChangeRun &run, int percent)
{
    const ChangeWaits &waits = waits_of(row, run);
    run.view->progress(percent);
    run.clock->wait(waits.after_readback);
    if (item_spec(row.read.item).commit && !send(run, CMD_COMMIT, sizeof CMD_COMMIT))
        return FAILURE_READBACK;
    run.clock->wait(waits.at_end);
    run.view->progress(100);
    return FAILURE_NONE;
}

Failure change_byte_to(const SettingRow &row, ChangeRun &run, std::uint32_t byte)
{
    const Failure set = set_byte_and_confirm(row, run, byte, 50);
    return set != FAILURE_NONE ? set : finish_change(row, run, 70);
}

// The flag's own read, which on USB follows the change's own mode switch
// and sends none.
ItemRead find_flag_in_change()
{
    ItemRead read = setting_row(SETTING_DEVICEFIND).read;
    read.usb_mode_switch = false;
    return read;
}

// kept is the half of the shared byte that the change leaves as it is, read
// with its own read; the pending value is the other half.
Failure change_shared_byte(const SettingRow &row, ChangeRun &run, const ItemRead &kept, bool pending_is_flag)
{
    // Not being able to learn the stored byte means the printer does not
    // answer as it should: the status message says so.
    std::uint32_t other = 0;
    if (!read_item_byte(*run.d, kept, &other))
        return FAILURE_STATUS;
    const std::uint32_t pending = run.request->number;
    const std::uint32_t byte = pending_is_flag ? encode_shared_byte(pending, other) : encode_shared_byte(other, pending);
    return change_byte_to(row, run, byte);
}

// Sends the PIN code entered and wants it read back whole: the same length
// and every byte. The run's buffers hold the code only while they must.
Failure send_pin_code(const SettingRow &row, ChangeRun &run)
{
    PinBuffers &pin = run.pin;
    const char *code = run.request->pin_code;
    const std::uint32_t len = static_cast<std::uint32_t>(build_set_text(ITEM_PINCODE, code, pin.command));
    const Failure sent = send_set(row, run, pin.command, len, 70);
    wipe(pin.command, sizeof pin.command);
    if (sent != FAILURE_NONE)
        return sent;
    unsigned length = 0;
    const int read = read_text_back(*run.d, ITEM_PINCODE, pin.reply, &length, pin.arriving);
    const bool same = read && text_reply_is(pin.reply, length, code);
    wipe(pin.reply, sizeof pin.reply);
    if (!read)
        return FAILURE_READBACK;
    return same ? FAILURE_NONE : FAILURE_MISMATCH;
}

Failure change_name(const SettingRow &row, ChangeRun &run)
{
    const char *name = run.request->text;
    unsigned char command[COMMAND_MAX];
    const std::uint32_t len = static_cast<std::uint32_t>(build_set_text(ITEM_DEVNAME, name, command));
    const Failure sent = send_set(row, run, command, len, 50);
    if (sent != FAILURE_NONE)
        return sent;
    // The whole reply: on a serial port too, where a name reads as its
    // first 12 characters, a longer one is another name.
    unsigned char reply[TEXT_REPLY_SIZE] = {};
    unsigned length = 0;
    if (!read_text_back(*run.d, ITEM_DEVNAME, reply, &length))
        return FAILURE_READBACK;
    if (!text_reply_is(reply, length, name))
        return FAILURE_MISMATCH;
    set_request_text(run.learned.current.text, name);
    run.learned.current.known = true;
    return finish_change(row, run, 70);
}

Failure change_pin_state(const SettingRow &row, ChangeRun &run)
{
    const Failure set = set_byte_and_confirm(row, run, run.request->number, run.d->usb ? 60 : 50);
    if (set != FAILURE_NONE)
        return set;
    if (run.learned.current.number == 0) {
        const Failure code = send_pin_code(row, run);
        if (code != FAILURE_NONE)
            return code;
    }
    return finish_change(row, run, 80);
}

}  // namespace

Failure send_setting_value(ChangeRun &run)
{
    const SettingRow &row = setting_row(run.request->setting);
    switch (row.shape) {
    case SHAPE_ONE_BYTE:
        return change_byte_to(row, run, run.request->number);
    case SHAPE_POWERSAVE_HALF:
        return change_shared_byte(row, run, find_flag_in_change(), false);
    case SHAPE_FIND_HALF:
        return change_shared_byte(row, run, setting_row(SETTING_POWERSAVE).read, true);
    case SHAPE_NAME:
        return change_name(row, run);
    case SHAPE_PIN_STATE:
        return change_pin_state(row, run);
    case SHAPE_NONE:
        break;
    }
    // run_setting_change sends nothing for a read-only setting.
    return FAILURE_SET;
}
