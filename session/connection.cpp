#include "session/connection.h"

#include "core/status_frame.h"

void send_mode_switch(Line &line)
{
    line_send(line, CMD_MODE_SWITCH, sizeof CMD_MODE_SWITCH, COMMAND_TIMEOUT_MS);
}

OperationResult failed_at(Failure failure)
{
    return ended(OUTCOME_FAILED, failure);
}

OperationResult ended(Outcome outcome, Failure failure)
{
    const OperationResult r = {outcome, failure, 0, false};
    return r;
}

OperationResult finish_result(PrinterPlatform &platform, OperationResult r)
{
    if (r.outcome != OUTCOME_DONE && r.outcome != OUTCOME_DONE_SERIAL && r.failure != FAILURE_PORT_UNSUPPORTED)
        r.system_error = platform.last_error();
    return r;
}

Failure check_printer(DeviceLink &d, std::uint32_t usb_budget_ms, SessionView &view, int percent)
{
    unsigned char status[STATUS_REPLY_SIZE];
    const std::uint32_t budget = d.usb ? usb_budget_ms : serial_status_budget(SERIAL_LINE_BAUD);
    if (!line_request_status(*d.line, !d.usb, status, budget))
        return FAILURE_STATUS;
    view.progress(percent);
    if (!check_model(status, d.model_code))
        return FAILURE_MODEL;
    if (!d.usb)
        d.line->transport->discard();
    return FAILURE_NONE;
}

Failure open_checked_serial(PrinterPlatform &platform, const Target &target)
{
    const Failure opened = platform.open_serial(nullptr, OpenProgress{0, 0});
    if (opened != FAILURE_NONE)
        return opened;
    SerialExchange serial(platform, target);
    unsigned char status[STATUS_REPLY_SIZE];
    Failure failure = FAILURE_NONE;
    if (!platform.refresh_serial_line()
        || !line_request_status(serial.line, true, status, serial_status_budget(SERIAL_LINE_BAUD)))
        failure = FAILURE_STATUS;
    else if (!check_model(status, target.model_code))
        failure = FAILURE_MODEL;
    if (failure != FAILURE_NONE) {
        platform.close_serial();
        return failure;
    }
    send_mode_switch(serial.line);
    return FAILURE_NONE;
}

SerialExchange::SerialExchange(PrinterPlatform &platform, const Target &target)
    : line(line_on(platform.serial_transport(), platform.clock())), link{&line, false, target.model_code}
{
}

DeviceLink library_link(PrinterPlatform &platform, const Target &target)
{
    Line &line = platform.library_line();
    line.lost = false;
    const DeviceLink d = {&line, true, target.model_code};
    return d;
}
