#include "device/operations.h"

#include <cstring>

#include "protocol/input_rules.h"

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
const TextRead READ_ADDRESS = {ITEM_ADDRESS, ADDRESS_TEXT_SIZE - 1, ADDRESS_TEXT_SIZE - 1};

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
        line_send(*d.line, CMD_MODE_SWITCH, sizeof CMD_MODE_SWITCH, COMMAND_TIMEOUT_MS);
    return 1;
}

}  // namespace

int read_byte(DeviceLink &d, const ByteRead &read, std::uint32_t *dst)
{
    if (d.usb && !usb_prologue(d, read.usb_status_budget_ms, read.usb_mode_switch))
        return 0;
    unsigned char reply = 0;
    if (!ask(*d.line, read.item) || !line_take(*d.line, &reply, 1, COMMAND_TIMEOUT_MS))
        return 0;
    *dst = decode_byte(read.decode, reply);
    return 1;
}

int read_text(DeviceLink &d, const TextRead &read, char dst[DEVICE_TEXT_SIZE])
{
    if (d.usb && !usb_prologue(d, USB_STATUS_BUDGET_MS, true))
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

int read_text_back(DeviceLink &d, Item item, unsigned char reply[TEXT_REPLY_SIZE], unsigned *length,
                   unsigned char *arriving)
{
    if (d.usb && !usb_prologue(d, USB_STATUS_BUDGET_MS, true))
        return 0;
    return take_text(*d.line, item, reply, length, arriving);
}

// ---- every setting once ----

namespace {

struct Step {
    const ByteRead *byte_read;
    const TextRead *text_read;
};

// In the order of enum FillStep, which is the order of the printer traffic.
const Step STEPS[FILL_STEPS] = {
    {&READ_POWEROFF, nullptr},  {&READ_CMDSYS, nullptr},   {&READ_AUTOSLEEP, nullptr},
    {&READ_AUTOSLEEP_OFF, nullptr}, {&READ_POWERSAVE, nullptr}, {nullptr, &READ_DEVNAME},
    {&READ_PIN_STATE, nullptr}, {&READ_FIND, nullptr},     {nullptr, &READ_ADDRESS},
};

void tell(const FillView &view, int step, FillPhase phase)
{
    if (view.tell != nullptr)
        view.tell(view.context, static_cast<FillStep>(step), phase);
}

int read_step(DeviceLink &d, FillValues &values, int step)
{
    const Step &s = STEPS[step];
    if (s.byte_read != nullptr)
        return read_byte(d, *s.byte_read, &values.number[step]);
    return read_text(d, *s.text_read, values.text[step]);
}

}  // namespace

void fill_sequence(DeviceLink *d, FillValues &values, const FillView &view)
{
    bool asking = d != nullptr;
    for (int step = 0; step < FILL_STEPS; ++step) {
        tell(view, step, FILL_BEFORE);
        tell(view, step, asking && read_step(*d, values, step) ? FILL_READ : FILL_UNREAD);
        // A printer that has not answered a status request is not asked
        // again, wherever in the fill it fell silent.
        if (asking && d->usb && !d->line->status_answered)
            asking = false;
    }
}

void fill_unknown(const FillView &view)
{
    for (int step = 0; step < FILL_STEPS; ++step) {
        tell(view, step, FILL_BEFORE);
        tell(view, step, FILL_UNREAD);
    }
}

// ---- changes ----

namespace {

int fail(std::uint32_t *error_id, std::uint32_t id)
{
    *error_id = id;
    return 0;
}

const ChangeWaits &waits_of(const DeviceChange &change, const ChangeRun &run)
{
    return run.d->usb ? change.usb_waits : change.serial_waits;
}

int send(ChangeRun &run, const unsigned char *bytes, std::uint32_t len)
{
    return line_send(*run.d->line, bytes, len, COMMAND_TIMEOUT_MS);
}

// Writes a set command, reports percent and pauses after_set.
int send_set(const DeviceChange &change, ChangeRun &run, const unsigned char *command, std::uint32_t len,
             int percent, std::uint32_t *error_id)
{
    if (!send(run, command, len))
        return fail(error_id, change.error_set);
    run.observer->progress(percent);
    run.clock->wait(waits_of(change, run).after_set);
    return 1;
}

// Sends byte as the item's value, reads back and compares the decoded value
// with the pending one, and learns it as the current value. The shared
// byte must come back whole as sent: its other half is another setting,
// which the commit would otherwise store as nobody chose it.
int set_byte_and_confirm(const DeviceChange &change, ChangeRun &run, std::uint32_t byte, int percent,
                         std::uint32_t *error_id)
{
    unsigned char command[COMMAND_MAX];
    const std::uint32_t len = static_cast<std::uint32_t>(build_set_byte(change.item, byte, command));
    if (!send_set(change, run, command, len, percent, error_id))
        return 0;
    ByteRead raw = *change.readback;
    raw.decode = DECODE_RAW;
    std::uint32_t stored = 0;
    if (!read_byte(*run.d, raw, &stored))
        return fail(error_id, change.error_readback);
    const std::uint32_t value = decode_byte(change.readback->decode, static_cast<unsigned char>(stored));
    if (!readback_matches(value, run.values->pending)
        || (change.item == ITEM_SHARED_08 && stored != (byte & 0xFF)))
        return fail(error_id, change.error_mismatch);
    run.values->current = value;
    run.values->current_known = true;
    return 1;
}

// After the read-backs: reports percent, pauses, commits when the item takes
// one, pauses, reports 100.
int finish_change(const DeviceChange &change, ChangeRun &run, int percent, std::uint32_t *error_id)
{
    const ChangeWaits &waits = waits_of(change, run);
    run.observer->progress(percent);
    run.clock->wait(waits.after_readback);
    if (item_spec(change.item).commit && !send(run, CMD_COMMIT, sizeof CMD_COMMIT))
        return fail(error_id, change.error_readback);
    run.clock->wait(waits.at_end);
    run.observer->progress(100);
    return 1;
}

int change_byte_to(const DeviceChange &change, ChangeRun &run, std::uint32_t byte, std::uint32_t *error_id)
{
    return set_byte_and_confirm(change, run, byte, 50, error_id) && finish_change(change, run, 70, error_id);
}

// kept is the half of the shared byte that the change leaves as it is, read
// with its own read; the pending value is the other half.
int change_shared_byte(const DeviceChange &change, ChangeRun &run, const ByteRead &kept, bool pending_is_flag,
                       std::uint32_t *error_id)
{
    // Not being able to learn the stored byte means the printer does not
    // answer as it should: the status message says so.
    std::uint32_t other = 0;
    if (!read_byte(*run.d, kept, &other))
        return fail(error_id, run.ids.status);
    const std::uint32_t pending = run.values->pending;
    const std::uint32_t byte = pending_is_flag ? encode_shared_byte(pending, other) : encode_shared_byte(other, pending);
    return change_byte_to(change, run, byte, error_id);
}

// Sends the PIN code entered and wants it read back whole: the same length
// and every byte. The run's buffers hold the code only while they must.
int send_pin_code(const DeviceChange &change, ChangeRun &run, std::uint32_t *error_id)
{
    PinBuffers &pin = run.pin;
    const std::uint32_t len = static_cast<std::uint32_t>(build_set_text(ITEM_PINCODE, run.values->pending_text, pin.command));
    const int sent = send_set(change, run, pin.command, len, 70, error_id);
    wipe(pin.command, sizeof pin.command);
    if (!sent)
        return 0;
    unsigned length = 0;
    const int read = read_text_back(*run.d, ITEM_PINCODE, pin.reply, &length, pin.arriving);
    const bool same = read && text_reply_is(pin.reply, length, run.values->pending_text);
    wipe(pin.reply, sizeof pin.reply);
    if (!read)
        return fail(error_id, change.error_readback);
    if (!same)
        return fail(error_id, change.error_mismatch);
    return 1;
}

}  // namespace

int change_one_byte(const DeviceChange &change, ChangeRun &run, std::uint32_t *error_id)
{
    return change_byte_to(change, run, run.values->pending, error_id);
}

int change_powersave(const DeviceChange &change, ChangeRun &run, std::uint32_t *error_id)
{
    return change_shared_byte(change, run, READ_FIND_IN_CHANGE, false, error_id);
}

int change_find(const DeviceChange &change, ChangeRun &run, std::uint32_t *error_id)
{
    return change_shared_byte(change, run, READ_POWERSAVE, true, error_id);
}

int change_devname(const DeviceChange &change, ChangeRun &run, std::uint32_t *error_id)
{
    unsigned char command[COMMAND_MAX];
    const std::uint32_t len = static_cast<std::uint32_t>(build_set_text(ITEM_DEVNAME, run.values->pending_text, command));
    if (!send_set(change, run, command, len, 50, error_id))
        return 0;
    // The whole reply: on a serial port too, where a name reads as its
    // first 12 characters, a longer one is another name.
    unsigned char reply[TEXT_REPLY_SIZE] = {};
    unsigned length = 0;
    if (!read_text_back(*run.d, ITEM_DEVNAME, reply, &length))
        return fail(error_id, change.error_readback);
    if (!text_reply_is(reply, length, run.values->pending_text))
        return fail(error_id, change.error_mismatch);
    run.values->text_matched = true;
    return finish_change(change, run, 70, error_id);
}

int change_pin(const DeviceChange &change, ChangeRun &run, std::uint32_t *error_id)
{
    if (!set_byte_and_confirm(change, run, run.values->pending, run.d->usb ? 60 : 50, error_id))
        return 0;
    if (run.values->current == 0 && !send_pin_code(change, run, error_id))
        return 0;
    return finish_change(change, run, 80, error_id);
}

namespace {

OperationResult result(Outcome code, std::uint32_t text_id)
{
    const OperationResult r = {code, text_id};
    return r;
}

// The status request and model check every operation begins with; a
// serial connection is purged after them.
int checked(ChangeRun &run, std::uint32_t usb_budget_ms, int percent, std::uint32_t *error_id)
{
    DeviceLink &d = *run.d;
    unsigned char status[STATUS_REPLY_SIZE];
    const std::uint32_t budget = d.usb ? usb_budget_ms : serial_status_budget(115200);
    if (!line_request_status(*d.line, !d.usb, status, budget))
        return fail(error_id, run.ids.status);
    run.observer->progress(percent);
    if (!check_model(status, d.model_code))
        return fail(error_id, run.ids.model);
    if (!d.usb)
        d.line->transport->discard();
    return 1;
}

// What the firmware check lets a USB operation do: 1 to go on; 0 with
// *stopped the result to end with.
int firmware_allows(ChangeRun &run, std::uint32_t refused_id, OperationResult *stopped)
{
    const int verdict = line_firmware_check(*run.d->line, APPLY_GATE_TIMEOUT_MS);
    if (verdict == FIRMWARE_ASK && !run.observer->ask(run.ids.firmware_ask)) {
        *stopped = result(OUTCOME_STOPPED, 0);
        return 0;
    }
    if (verdict == FIRMWARE_REFUSED) {
        std::uint32_t autosleep = 0;
        if (read_byte(*run.d, READ_AUTOSLEEP, &autosleep)) {
            run.values->autosleep = autosleep;
            run.values->autosleep_known = true;
        }
        *stopped = result(OUTCOME_STOPPED, refused_id);
        return 0;
    }
    return 1;
}

}  // namespace

OperationResult run_change(const DeviceChange &change, ChangeRun &run)
{
    std::uint32_t error_id = 0;
    if (!checked(run, change.usb_status_budget_ms, 30, &error_id))
        return result(OUTCOME_FAILED, error_id);
    line_send(*run.d->line, CMD_MODE_SWITCH, sizeof CMD_MODE_SWITCH, COMMAND_TIMEOUT_MS);
    OperationResult stopped = result(OUTCOME_STOPPED, 0);
    if (run.d->usb && change.firmware_check && !firmware_allows(run, run.ids.stopped, &stopped))
        return stopped;
    if (!change.body(change, run, &error_id))
        return result(OUTCOME_FAILED, error_id);
    return result(run.d->usb ? OUTCOME_DONE : change.serial_done, 0);
}

namespace {

enum { REREAD_PAUSE_MS = 1500 };

// The printer takes its time to store the factory values: five steps of a
// second after the commit.
void settle(ChangeRun &run)
{
    for (int percent = 50; percent <= 90; percent += 10) {
        run.clock->wait(1000);
        run.observer->progress(percent);
    }
    run.observer->progress(100);
}

}  // namespace

OperationResult run_reset(ChangeRun &run, std::uint32_t reset_failed_id, std::uint32_t refused_id,
                          FillValues &values, const FillView &reread)
{
    Line &line = *run.d->line;
    std::uint32_t error_id = 0;
    if (!checked(run, USB_STATUS_BUDGET_MS, run.d->usb ? 30 : 20, &error_id))
        return result(OUTCOME_FAILED, error_id);
    if (run.d->usb) {
        OperationResult stopped = result(OUTCOME_STOPPED, 0);
        if (!firmware_allows(run, refused_id, &stopped))
            return stopped;
        run.observer->progress(20);
    } else {
        line_send(line, CMD_MODE_SWITCH, sizeof CMD_MODE_SWITCH, COMMAND_TIMEOUT_MS);
        run.observer->progress(30);
    }
    if (!line_send(line, CMD_FACTORY_RESET, sizeof CMD_FACTORY_RESET, COMMAND_TIMEOUT_MS))
        return result(OUTCOME_FAILED, reset_failed_id);
    run.observer->progress(40);
    if (!run.d->usb) {
        // A setting that cannot be read shows the placeholder; the reset
        // goes on.
        run.clock->wait(REREAD_PAUSE_MS);
        fill_sequence(run.d, values, reread);
        run.clock->wait(REREAD_PAUSE_MS);
    }
    if (!line_send(line, CMD_COMMIT, sizeof CMD_COMMIT, COMMAND_TIMEOUT_MS)) {
        // The values just read may be gone with the reset that was not
        // committed.
        if (!run.d->usb)
            fill_unknown(reread);
        return result(OUTCOME_FAILED, reset_failed_id);
    }
    settle(run);
    return result(run.d->usb ? OUTCOME_DONE : OUTCOME_DONE_SERIAL, 0);
}
