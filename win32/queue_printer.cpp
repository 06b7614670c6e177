#include "win32/queue_printer.h"

Target queue_target(PortKind kind, std::uint32_t model_code)
{
    Target target = {TARGET_UNSUPPORTED, model_code};
    if (kind == PORT_USB)
        target.kind = TARGET_USB;
    else if (kind == PORT_ALIAS_COM || kind == PORT_COM)
        target.kind = TARGET_SERIAL;
    return target;
}

Target started_queue_target()
{
    return queue_target(g_app.port_kind, g_app.model_code);
}

Failure serial_step_failure(SerialStep step)
{
    switch (step) {
    case SERIAL_STEP_READ_LINE:
        return FAILURE_READ_LINE;
    case SERIAL_STEP_PARSE_MODE:
        return FAILURE_PARSE_MODE;
    case SERIAL_STEP_WRITE_LINE:
        return FAILURE_WRITE_LINE;
    case SERIAL_STEP_READ_TIMEOUTS:
        return FAILURE_READ_TIMEOUTS;
    case SERIAL_STEP_WRITE_TIMEOUTS:
        return FAILURE_WRITE_TIMEOUTS;
    case SERIAL_OK:
    case SERIAL_STEP_OPEN:
        break;
    }
    return FAILURE_OPEN;
}

QueuePrinter::QueuePrinter(PortKind kind, const char *port_name)
    : kind_(kind), port_name_(), port_(INVALID_HANDLE_VALUE), serial_(INVALID_HANDLE_VALUE), open_view_(NULL),
      open_progress_{0, 0}
{
    lstrcpynA(port_name_, port_name, QUEUE_NAME_MAX);
}

QueuePrinter::QueuePrinter() : QueuePrinter(g_app.port_kind, g_app.port_name) {}

QueuePrinter::~QueuePrinter()
{
    close_serial();
}

void QueuePrinter::tell_open_step(void *context, SerialEvent event)
{
    const QueuePrinter &printer = *static_cast<const QueuePrinter *>(context);
    const OpenProgress &p = printer.open_progress_;
    printer.open_view_->progress(event == SERIAL_EVENT_OPENED ? p.opened : p.line_read);
}

Failure QueuePrinter::open_serial(SessionView *view, const OpenProgress &progress)
{
    open_view_ = view;
    open_progress_ = progress;
    SerialStep step = SERIAL_OK;
    port_ = serial_open(kind_, port_name_, &step, view != NULL ? tell_open_step : NULL, this);
    if (port_ == INVALID_HANDLE_VALUE)
        return serial_step_failure(step);
    serial_ = SerialPort(port_);
    return FAILURE_NONE;
}

bool QueuePrinter::refresh_serial_line()
{
    return serial_refresh_line(port_, SERIAL_BAUD) != 0;
}

LinkTransport &QueuePrinter::serial_transport()
{
    return serial_;
}

// Keeps the error code of the step that ended the operation for its
// message across the close, which may overwrite it.
void QueuePrinter::close_serial()
{
    if (port_ == INVALID_HANDLE_VALUE)
        return;
    const DWORD error = GetLastError();
    serial_close(port_);
    port_ = INVALID_HANDLE_VALUE;
    serial_ = SerialPort(INVALID_HANDLE_VALUE);
    SetLastError(error);
}

Line &QueuePrinter::library_line()
{
    return usb_line(port_name_);
}

Clock &QueuePrinter::clock()
{
    return tick_clock();
}

std::uint32_t QueuePrinter::last_error()
{
    return GetLastError();
}
