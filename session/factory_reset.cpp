#include "session/reset_run.h"

#include "session/connection.h"
#include "session/fill_steps.h"
#include "session/firmware_gate.h"

namespace {

enum { REREAD_PAUSE_MS = 1500 };

// The printer takes its time to store the factory values: five steps of a
// second after the commit.
void settle(Clock &clock, SessionView &view)
{
    for (int percent = 50; percent <= 90; percent += 10) {
        clock.wait(1000);
        view.progress(percent);
    }
    view.progress(100);
}

}  // namespace

OperationResult reset_over_link(DeviceLink &d, Clock &clock, SessionView &view, ResetResult &out)
{
    Line &line = *d.line;
    const Failure checked = check_printer(d, USB_STATUS_BUDGET_MS, view, d.usb ? 30 : 20);
    if (checked != FAILURE_NONE)
        return failed_at(checked);
    if (d.usb) {
        OperationResult stopped = ended(OUTCOME_STOPPED);
        if (!firmware_allows(d, view, &out.autosleep, &stopped))
            return stopped;
        view.progress(20);
    } else {
        send_mode_switch(line);
        view.progress(30);
    }
    if (!line_send(line, CMD_FACTORY_RESET, sizeof CMD_FACTORY_RESET, COMMAND_TIMEOUT_MS))
        return failed_at(FAILURE_SET);
    view.progress(40);
    if (!d.usb) {
        // A setting that cannot be read shows the placeholder; the reset
        // goes on.
        clock.wait(REREAD_PAUSE_MS);
        fill_in_order(&d, out.reread, view);
        clock.wait(REREAD_PAUSE_MS);
    }
    if (!line_send(line, CMD_COMMIT, sizeof CMD_COMMIT, COMMAND_TIMEOUT_MS)) {
        // The values just read may be gone with the reset that was not
        // committed.
        if (!d.usb)
            fill_unknown(out.reread, view);
        return failed_at(FAILURE_SET);
    }
    settle(clock, view);
    if (d.usb)
        return ended(OUTCOME_DONE);
    return reset_after_reread(ended(OUTCOME_DONE_SERIAL), out.reread.settings_read);
}

ResetResult reset_to_factory(PrinterPlatform &platform, const Target &target, SessionView &view)
{
    ResetResult out = {};
    Clock &clock = platform.clock();
    const OperationResult r = over_target(platform, target, view, OpenProgress{5, 10}, [&](DeviceLink &d) {
        return reset_over_link(d, clock, view, out);
    });
    out.result = finish_result(platform, r);
    return out;
}

OperationResult reset_after_reread(const OperationResult &reset, int settings_read)
{
    const bool done = reset.outcome == OUTCOME_DONE || reset.outcome == OUTCOME_DONE_SERIAL;
    if (done && settings_read == 0)
        return failed_at(FAILURE_UNANSWERED);
    return reset;
}
