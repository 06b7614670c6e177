// The platform side of a session for a printer reached at a device path:
// a serial device (a UART, a USB serial adapter, a Bluetooth serial link
// bound by rfcomm) opened per operation through termios, or a USB
// printer-class device carrying the same exchanges the port library
// carries on Windows, opened once and kept for the holder's life so that
// its line's state lasts from one operation to the next.
#ifndef VX318UT_POSIX_DEVICE_PRINTER_H
#define VX318UT_POSIX_DEVICE_PRINTER_H

#include <termios.h>

#include <string>

#include "posix/device_transports.h"
#include "posix/file_descriptor.h"
#include "session/session.h"

enum DeviceKind {
    DEVICE_SERIAL,     // 115200 baud, raw, timed reads with poll
    DEVICE_USB_CLASS,  // /dev/usb/lpN: a write, a read within a budget, a discard
};

// The target of a device of kind whose printer must report model_code.
Target device_target(DeviceKind kind, std::uint32_t model_code);

// The VX-318's model code, which --model-code overrides.
enum : std::uint32_t { VX318_MODEL_CODE = 0x0318 };

// Which of the two the session uses is the target's business
// (device_target): the serial calls open the path as a serial device, the
// library's line as a USB printer-class device.
class DevicePrinter : public PrinterPlatform {
public:
    explicit DevicePrinter(const std::string &path);
    ~DevicePrinter();
    DevicePrinter(const DevicePrinter &) = delete;
    DevicePrinter &operator=(const DevicePrinter &) = delete;

    // A path that opens but is no terminal fails at the open, with ENOTTY.
    // termios has no time-outs of its own to set: poll times every read.
    // The line's settings as found come back at the close: a terminal
    // named by mistake, or a line another program shares, is left as it
    // was.
    Failure open_serial(SessionView *view, const OpenProgress &progress) override;
    bool refresh_serial_line() override;
    LinkTransport &serial_transport() override;
    void close_serial() override;
    // A USB printer-class device is opened at the first call; a device
    // that cannot be opened, or is no character device (ENOTTY), gives a
    // line whose transport fails every call, with the open's errno as
    // last_error.
    Line &library_line() override;
    Clock &clock() override;
    // An errno value.
    std::uint32_t last_error() override;

private:
    Failure serial_failed(Failure step);

    std::string path_;
    int error_;
    FileDescriptor serial_fd_;
    termios found_line_;
    bool line_changed_;
    SerialDevice serial_;
    FileDescriptor usb_fd_;
    bool usb_opened_;
    UsbClassDevice usb_;
    Line usb_line_;
};

#endif
