#include "session/change_run.h"
#include "session/connection.h"
#include "session/firmware_gate.h"

OperationResult run_setting_change(ChangeRun &run)
{
    const SettingRow &row = setting_row(run.request->setting);
    // A read-only setting has no set command: nothing is sent for it.
    if (row.shape == SHAPE_NONE)
        return failed_at(FAILURE_SET);
    const Failure checked = check_printer(*run.d, row.change_usb_status_budget_ms, *run.view, 30);
    if (checked != FAILURE_NONE)
        return failed_at(checked);
    send_mode_switch(*run.d->line);
    OperationResult stopped = ended(OUTCOME_STOPPED);
    if (run.d->usb && row.firmware_check && !firmware_allows(*run.d, *run.view, &run.learned.autosleep, &stopped))
        return stopped;
    const Failure sent = send_setting_value(run);
    if (sent != FAILURE_NONE) {
        OperationResult failed = failed_at(sent);
        failed.unsaved = run.learned.set_sent;
        return failed;
    }
    return ended(run.d->usb ? OUTCOME_DONE : row.serial_done);
}

OperationResult change_on_target(PrinterPlatform &platform, const Target &target, ChangeRun &run)
{
    const OperationResult r = over_target(platform, target, *run.view, OpenProgress{10, 20}, [&run](DeviceLink &d) {
        run.d = &d;
        return run_setting_change(run);
    });
    run.d = nullptr;
    return finish_result(platform, r);
}

ChangeResult send_change(PrinterPlatform &platform, const Target &target, const ChangeRequest &request,
                         SessionView &view)
{
    ChangeRun run = {nullptr, &platform.clock(), &view, &request, {}, {}};
    ChangeResult out = {};
    out.result = change_on_target(platform, target, run);
    out.current = run.learned.current;
    out.autosleep = run.learned.autosleep;
    return out;
}
