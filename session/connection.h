// The connection recipe: how an operation reaches the printer of its
// target and makes sure it is the one meant, before anything else is sent.
#ifndef VX318UT_SESSION_CONNECTION_H
#define VX318UT_SESSION_CONNECTION_H

#include <cstdint>

#include "session/printer_link.h"
#include "session/session.h"

// The view of a step that shows no progress and asks nothing.
class UnseenView : public SessionView {
public:
    void progress(int) override {}
    bool go_on_with_old_firmware() override { return false; }
    void told(SettingId, FillPhase, const SettingValue &) override {}
};

// The switch to command mode, whose write is not checked: a printer that
// missed it fails the next exchange.
void send_mode_switch(Line &line);

// The result of an operation that ended at failure, and one that ended
// as outcome says; system_error is filled in by finish_result.
OperationResult failed_at(Failure failure);
OperationResult ended(Outcome outcome, Failure failure = FAILURE_NONE);

// r with the platform's error number of the step that ended it, when it
// did not end done.
OperationResult finish_result(PrinterPlatform &platform, OperationResult r);

// The status request and model check every change and the reset begin
// with, telling percent once the status came; a serial connection is
// purged after them.
Failure check_printer(DeviceLink &d, std::uint32_t usb_budget_ms, SessionView &view, int percent);

// The serial device opened, its line settings written again, the status
// request answered by the model meant and the printer switched to
// commands: FAILURE_NONE with the device open, else the failed step with
// the device closed again.
Failure open_checked_serial(PrinterPlatform &platform, const Target &target);

// The line of the open serial device for one exchange, fresh: what an
// earlier line of the same connection knew is not carried over.
struct SerialExchange {
    Line line;
    DeviceLink link;
    SerialExchange(PrinterPlatform &platform, const Target &target);
    SerialExchange(const SerialExchange &) = delete;
    SerialExchange &operator=(const SerialExchange &) = delete;
};

// The port library's line for one operation. An earlier operation may have
// given the line up while the printer kept talking; this one waits for it
// to fall quiet again, and only then gives up in its turn.
DeviceLink library_link(PrinterPlatform &platform, const Target &target);

// Runs exchange(link) for a change or the reset: through the port library,
// or over the serial device opened (telling open's progress) with its line
// settings written again, and closed afterwards.
template <class Exchange>
OperationResult over_target(PrinterPlatform &platform, const Target &target, SessionView &view,
                            const OpenProgress &open, Exchange exchange)
{
    if (target.kind == TARGET_UNSUPPORTED)
        return failed_at(FAILURE_PORT_UNSUPPORTED);
    if (target.kind == TARGET_USB) {
        DeviceLink d = library_link(platform, target);
        return exchange(d);
    }
    const Failure opened = platform.open_serial(&view, open);
    if (opened != FAILURE_NONE)
        return failed_at(opened);
    OperationResult r = failed_at(FAILURE_STATUS);
    if (platform.refresh_serial_line()) {
        SerialExchange serial(platform, target);
        r = exchange(serial.link);
    }
    platform.close_serial();
    return r;
}

#endif
