// The platform side of a session for one queue: its serial device opened
// through the Win32 calls of link.h, or the port library's line, on the
// system's clock, with the thread's last error as the error number.
#ifndef VX318UT_WIN32_QUEUE_PRINTER_H
#define VX318UT_WIN32_QUEUE_PRINTER_H

#include <windows.h>

#include "session/session.h"
#include "win32/app_state.h"
#include "win32/link.h"

// The target of a queue whose port is of kind and whose driver reports
// model_code.
Target queue_target(PortKind kind, std::uint32_t model_code);

// The target of the queue start-up found.
Target started_queue_target();

// One queue's printer, reached through its port. The port name is kept
// whole (UTF-8, as the spooler names it). An open serial device is closed
// at the latest when the holder ends.
class QueuePrinter : public PrinterPlatform {
public:
    QueuePrinter(PortKind kind, const char *port_name);
    // The printer of the queue start-up found.
    QueuePrinter();
    ~QueuePrinter();
    QueuePrinter(const QueuePrinter &) = delete;
    QueuePrinter &operator=(const QueuePrinter &) = delete;

    Failure open_serial(SessionView *view, const OpenProgress &progress) override;
    bool refresh_serial_line() override;
    LinkTransport &serial_transport() override;
    void close_serial() override;
    Line &library_line() override;
    Clock &clock() override;
    std::uint32_t last_error() override;

private:
    static void tell_open_step(void *context, SerialEvent event);

    PortKind kind_;
    char port_name_[QUEUE_NAME_MAX];
    HANDLE port_;
    SerialPort serial_;
    SessionView *open_view_;
    OpenProgress open_progress_;
};

// The failure of the serial set-up's step.
Failure serial_step_failure(SerialStep step);

#endif
