#include "console/device.h"

#include "console/message_table.h"
#include "console/report.h"
#include "session/session.h"
#include "win32/port_redirect.h"
#include "win32/port_switch.h"
#include "win32/queue_lock.h"
#include "win32/queue_printer.h"
#include "win32/switch_journal.h"

namespace {

// A port switch refused: nothing was sent.
Failure refusal_failure(DWORD why)
{
    switch (why) {
    case LOCK_HELD_BY_OTHER_USER:
        return FAILURE_LOCK_OTHER_USER;
    case JOURNAL_NOT_WRITABLE:
        return FAILURE_JOURNAL_UNWRITABLE;
    default:
        return FAILURE_PORT_BUSY;
    }
}

OperationResult refused(DWORD why)
{
    const OperationResult r = {OUTCOME_FAILED, refusal_failure(why), why, false};
    return r;
}

// Progress on standard error; the firmware question answered by the --yes
// rule; each setting of a fill into the readings, with the platform's error
// number of a read that failed.
class ConsoleView : public SessionView {
public:
    ConsoleView(const std::string &name, bool yes, PrinterPlatform &platform, Reading *readings)
        : name_(name), yes_(yes), platform_(platform), readings_(readings)
    {
    }
    void progress(int percent) override { report_progress(name_ + ": " + std::to_string(percent) + "%"); }
    // Without --yes the change stops here: nobody is there to answer.
    bool go_on_with_old_firmware() override
    {
        report_progress(name_ + ": " + console_message(MESSAGE_FIRMWARE_ASK));
        report_progress(name_
                        + (yes_ ? ": going on (--yes)" : ": stopped; nothing was changed (give --yes to go on)"));
        return yes_;
    }
    void told(SettingId setting, FillPhase phase, const SettingValue &value) override
    {
        if (readings_ == nullptr || (phase != FILL_READ && phase != FILL_UNREAD))
            return;
        Reading &r = readings_[setting];
        r.value = value;
        r.value.known = phase == FILL_READ;
        r.failure = r.value.known ? FAILURE_NONE : FAILURE_READ;
        r.error = r.value.known ? 0 : platform_.last_error();
    }

private:
    std::string name_;
    bool yes_;
    PrinterPlatform &platform_;
    Reading *readings_;
};

void clear_readings(Reading out[SETTING_COUNT], Failure failure, std::uint32_t error)
{
    for (int i = 0; i < SETTING_COUNT; ++i)
        out[i] = Reading{SettingValue{}, failure, error};
}

}  // namespace

int read_all_settings(Reading out[SETTING_COUNT])
{
    clear_readings(out, FAILURE_READ, 0);
    PortSwitch port;
    if (!port.take()) {
        clear_readings(out, refusal_failure(port.refusal()), port.refusal());
        return 0;
    }
    QueuePrinter printer;
    ConsoleView view("read", false, printer, out);
    return read_every_setting(printer, started_queue_target(), view).settings_read;
}

void read_settings(const bool wanted[SETTING_COUNT], Reading out[SETTING_COUNT])
{
    clear_readings(out, FAILURE_NONE, 0);
    for (int i = 0; i < SETTING_COUNT; ++i) {
        if (!wanted[i])
            continue;
        PortSwitch port;
        if (!port.take()) {
            out[i] = Reading{SettingValue{}, refusal_failure(port.refusal()), port.refusal()};
            continue;
        }
        QueuePrinter printer;
        const ReadResult r = read_setting(printer, started_queue_target(), static_cast<SettingId>(i));
        out[i] = Reading{r.value, r.result.failure, r.result.system_error};
        out[i].value.known = r.result.outcome == OUTCOME_DONE;
    }
}

OperationResult reset_printer(bool yes, Reading out[SETTING_COUNT])
{
    clear_readings(out, FAILURE_READ, 0);
    OperationResult r;
    {
        PortSwitch port;
        if (!port.take())
            return refused(port.refusal());
        QueuePrinter printer;
        ConsoleView view("reset", yes, printer, out);
        r = reset_to_factory(printer, started_queue_target(), view).result;
    }
    if (r.outcome == OUTCOME_DONE) {
        // Nothing but the read after it shows that the printer took the
        // reset's commands.
        r = reset_after_reread(r, read_all_settings(out));
        r.system_error = out[0].error;
    } else if (r.outcome != OUTCOME_DONE_SERIAL) {
        clear_readings(out, FAILURE_READ, 0);
    }
    return r;
}

ChangeResult change_setting(const ChangeRequest &request, bool yes, const std::string &line_prefix)
{
    PortSwitch port;
    if (!port.take()) {
        ChangeResult r = {};
        r.result = refused(port.refusal());
        return r;
    }
    QueuePrinter printer;
    ConsoleView view(line_prefix + SETTING_ROWS[request.setting].word, yes, printer, nullptr);
    return send_change(printer, started_queue_target(), request, view);
}

int other_model_answers(void)
{
    PortSwitch port;
    if (!port.take())
        return 0;
    QueuePrinter printer;
    return another_model_answers(printer, started_queue_target());
}
