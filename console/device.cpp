#include "console/device.h"

#include "console/console_view.h"
#include "console/printer_use.h"

namespace {

// The printer may not be used: nothing was sent.
OperationResult refused(const PrinterUse &use)
{
    const OperationResult r = {OUTCOME_FAILED, use.refusal(), use.refusal_error(), false};
    return r;
}

void clear_readings(Reading out[SETTING_COUNT], Failure failure, std::uint32_t error)
{
    for (int i = 0; i < SETTING_COUNT; ++i)
        out[i] = Reading{SettingValue{}, failure, error};
}

}  // namespace

int read_all_settings(Reading out[SETTING_COUNT])
{
    clear_readings(out, FAILURE_READ, 0);
    PrinterUse use;
    if (!use.taken()) {
        clear_readings(out, use.refusal(), use.refusal_error());
        return 0;
    }
    ConsoleView view("read", false, use.printer(), out);
    return read_every_setting(use.printer(), use.target(), view).settings_read;
}

void read_settings(const bool wanted[SETTING_COUNT], Reading out[SETTING_COUNT])
{
    clear_readings(out, FAILURE_NONE, 0);
    for (int i = 0; i < SETTING_COUNT; ++i) {
        if (!wanted[i])
            continue;
        PrinterUse use;
        if (!use.taken()) {
            out[i] = Reading{SettingValue{}, use.refusal(), use.refusal_error()};
            continue;
        }
        const ReadResult r = read_setting(use.printer(), use.target(), static_cast<SettingId>(i));
        out[i] = Reading{r.value, r.result.failure, r.result.system_error};
        out[i].value.known = r.result.outcome == OUTCOME_DONE;
    }
}

OperationResult reset_printer(bool yes, Reading out[SETTING_COUNT])
{
    clear_readings(out, FAILURE_READ, 0);
    OperationResult r;
    {
        PrinterUse use;
        if (!use.taken())
            return refused(use);
        ConsoleView view("reset", yes, use.printer(), out);
        r = reset_to_factory(use.printer(), use.target(), view).result;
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
    PrinterUse use;
    if (!use.taken()) {
        ChangeResult r = {};
        r.result = refused(use);
        return r;
    }
    ConsoleView view(line_prefix + SETTING_ROWS[request.setting].word, yes, use.printer(), nullptr);
    return send_change(use.printer(), use.target(), request, view);
}

VersionResult firmware_version(void)
{
    PrinterUse use;
    if (!use.taken()) {
        const VersionResult r = {refused(use), false, 0};
        return r;
    }
    return read_firmware_version(use.printer(), use.target());
}

int other_model_answers(void)
{
    PrinterUse use;
    if (!use.taken())
        return 0;
    return another_model_answers(use.printer(), use.target());
}
