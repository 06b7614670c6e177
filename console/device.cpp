#include "console/device.h"

#include <string.h>

#include <string>

#include "console/report.h"
#include "console/text.h"
#include "link/link.h"
#include "link/port_redirect.h"
#include "protocol/commands.h"
#include "resources/resource.h"
#include "settings/fill.h"
#include "settings/reads.h"
#include "settings/reset.h"

namespace {

// How each setting is read and where its change takes the pending value;
// NULL where the setting has none.
struct Slot {
    const ByteRead *byte_read;
    const TextRead *text_read;
    DWORD *pending;
};

const Slot SLOTS[SETTING_COUNT] = {
    {&READ_POWEROFF, NULL, &g_app.poweroff_pending},
    {&READ_CMDSYS, NULL, &g_app.cmdsys_pending},
    {&READ_AUTOSLEEP, NULL, &g_app.autosleep_pending},
    {&READ_AUTOSLEEP_OFF, NULL, &g_app.sleep_off_pending},
    {&READ_POWERSAVE, NULL, &g_app.powersave_pending},
    {NULL, &READ_DEVNAME, NULL},
    {&READ_PIN_STATE, NULL, &g_app.pin_state_pending},
    {&READ_FIND, NULL, &g_app.find_pending},
    {NULL, &READ_ADDRESS, NULL},
};

class ConsoleObserver : public ChangeObserver {
public:
    ConsoleObserver(const std::string &name, bool yes) : name_(name), yes_(yes) {}
    void progress(int percent) override { report_progress(name_ + ": " + std::to_string(percent) + "%"); }
    // Without --yes the change stops here: nobody is there to answer.
    bool ask(UINT text_id) override
    {
        char text[FORMATTED_MAX];
        message_line(text_id, 0, text);
        report_progress(name_ + ": " + utf8_of_ansi(text));
        report_progress(name_
                        + (yes_ ? ": going on (--yes)" : ": stopped; nothing was changed (give --yes to go on)"));
        return yes_;
    }

private:
    std::string name_;
    bool yes_;
};

void clear_readings(Reading out[SETTING_COUNT])
{
    for (int i = 0; i < SETTING_COUNT; ++i) {
        out[i].ok = false;
        out[i].number = VALUE_UNKNOWN;
        out[i].text[0] = '\0';
        out[i].error = 0;
    }
}

// The opening read's steps come in the order of the settings.
void record_fill(void *context, FillStep step, FillPhase phase)
{
    if (phase == FILL_BEFORE)
        return;
    Reading &r = static_cast<Reading *>(context)[step];
    r.ok = phase == FILL_READ;
    r.error = r.ok ? 0 : GetLastError();
}

// The values the opening read or a reset's re-read left in g_app.
void take_read_values(Reading out[SETTING_COUNT])
{
    const DWORD numbers[SETTING_COUNT] = {
        g_app.poweroff_current, g_app.cmdsys_current, g_app.autosleep_current, g_app.sleep_off_current,
        g_app.powersave_current, 0, g_app.pin_state_current, g_app.find_current, 0};
    for (int i = 0; i < SETTING_COUNT; ++i) {
        if (!out[i].ok)
            continue;
        out[i].number = numbers[i];
        if (i == SETTING_DEVNAME)
            lstrcpynA(out[i].text, g_app.devname_current, TEXT_MAX);
        if (i == SETTING_ADDRESS)
            lstrcpynA(out[i].text, g_app.address, TEXT_MAX);
    }
}

void reset_progress(void *, int percent)
{
    report_progress("reset: " + std::to_string(percent) + "%");
}

void drop(char *text, const char *part)
{
    char *at = strstr(text, part);
    if (at != NULL)
        memmove(at, at + strlen(part), strlen(at + strlen(part)) + 1);
}

int reset_go_on(void *context)
{
    ConsoleObserver observer("reset", *static_cast<bool *>(context));
    return observer.ask(IDS_FIRMWARE_ASK);
}

}  // namespace

int read_every_setting(Reading out[SETTING_COUNT])
{
    clear_readings(out);
    const FillView view = {record_fill, out};
    int read = 0;
    DWORD why = 0;
    if (!read_whole_device(view, &why, &read)) {
        for (int i = 0; i < SETTING_COUNT; ++i)
            out[i].error = why;
        return 0;
    }
    take_read_values(out);
    return read;
}

ChangeOutcome reset_printer(bool yes, Reading out[SETTING_COUNT])
{
    clear_readings(out);
    const ResetHooks hooks = {reset_progress, reset_go_on, &yes, {record_fill, out}};
    UINT message = 0;
    DWORD why = 0;
    if (!switch_port_to_file(&why)) {
        const ChangeOutcome refused = {WORKER_FAILED, refusal_text(why), why, false};
        return refused;
    }
    const WorkerCode code = reset_queue_printer(hooks, &message);
    ChangeOutcome outcome = {static_cast<WPARAM>(code), message, GetLastError(), false};
    restore_port();
    if (code == WORKER_DONE) {
        // Nothing but the read after it shows that the printer took the
        // reset's commands.
        const UINT failed = reset_reread_failure_text(read_every_setting(out));
        if (failed != 0) {
            outcome.code = WORKER_FAILED;
            outcome.text_id = failed;
        }
        outcome.error = out[0].error;
    } else if (code == WORKER_DONE_SERIAL) {
        take_read_values(out);
    } else {
        clear_readings(out);
    }
    return outcome;
}

void read_settings(const bool wanted[SETTING_COUNT], Reading out[SETTING_COUNT])
{
    clear_readings(out);
    for (int i = 0; i < SETTING_COUNT; ++i) {
        Reading &r = out[i];
        if (!wanted[i])
            continue;
        const Slot &slot = SLOTS[i];
        r.ok = slot.byte_read != NULL ? read_byte_quietly(*slot.byte_read, &r.number, &r.error) != 0
                                      : read_text_quietly(*slot.text_read, r.text, &r.error) != 0;
    }
}

ChangeOutcome change_setting(const NewValue &value, const char *pin_code, bool yes, const std::string &line_prefix)
{
    const Slot &slot = SLOTS[value.setting];
    if (slot.pending != NULL)
        *slot.pending = value.number;
    if (value.setting == SETTING_DEVNAME)
        lstrcpynA(g_app.devname_pending, value.text, TEXT_MAX);
    if (value.setting == SETTING_PIN && value.number == 0)
        lstrcpynA(g_app.pin_code, pin_code, TEXT_MAX);

    // The PIN state is stored once its set is confirmed, before the code
    // is sent: the caller tells from it which step failed.
    if (value.setting == SETTING_PIN)
        g_app.pin_state_current = VALUE_UNKNOWN;

    ConsoleObserver observer(line_prefix + SETTING_NAMES[value.setting].name, yes);
    DWORD why = 0;
    if (!switch_port_to_file(&why)) {
        wipe(g_app.pin_code, sizeof g_app.pin_code);
        const ChangeOutcome refused = {WORKER_FAILED, refusal_text(why), why, false};
        return refused;
    }
    const ChangeOutcome outcome = perform_change(static_cast<Change>(value.setting), observer);
    restore_port();
    wipe(g_app.pin_code, sizeof g_app.pin_code);
    if (outcome.code == WORKER_FAILED)
        mark_change_unknown(static_cast<Change>(value.setting));
    return outcome;
}

int other_model_answers(void)
{
    DWORD why = 0;
    if (!switch_port_to_file(&why))
        return 0;
    unsigned char status[STATUS_REPLY_SIZE];
    int answered = 0;
    if (g_app.port_kind == PORT_USB) {
        answered = request_status_usb(g_app.port_name, status, USB_STATUS_BUDGET_MS);
    } else {
        SerialStep step = SERIAL_OK;
        HANDLE port = serial_open(g_app.port_kind, g_app.port_name, &step, NULL, NULL);
        if (port != INVALID_HANDLE_VALUE) {
            answered = request_status_serial(port, SERIAL_BAUD, status);
            serial_close(port);
        }
    }
    restore_port();
    return answered && !check_model(status, g_app.model_code);
}

void message_line(UINT id, DWORD error, char out[FORMATTED_MAX])
{
    format_text(id, error, out);
    // The console has no pages and no buttons, and a code of 0 says nothing.
    drop(out, "Click OK to go on anyway, or Cancel to stop.");
    drop(out, " The pages show the values read after the reset.");
    const char NO_CODE[] = "System error code: 0.";
    const size_t length = strlen(out);
    if (length >= sizeof NO_CODE - 1 && strcmp(out + length - (sizeof NO_CODE - 1), NO_CODE) == 0)
        out[length - (sizeof NO_CODE - 1)] = '\0';
    // The boxes' paragraphs become one line.
    char *to = out;
    for (const char *from = out; *from; ++from) {
        if (*from != '\n' && *from != '\r')
            *to++ = *from;
        else if (to > out && to[-1] != ' ')
            *to++ = ' ';
    }
    while (to > out && to[-1] == ' ')
        --to;
    *to = '\0';
}
