#include "posix/device_printer.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "posix/monotonic_clock.h"
#include "posix/serial_line.h"

namespace {

// Never the process's controlling terminal, and never a call that blocks
// beyond what poll allows.
const int DEVICE_OPEN_FLAGS = O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;

void tell(SessionView *view, int percent)
{
    if (view != nullptr)
        view->progress(percent);
}

// A USB printer-class device open on path, or -1 with *error.
int open_usb_class(const std::string &path, int *error)
{
    FileDescriptor fd(open(path.c_str(), DEVICE_OPEN_FLAGS));
    struct stat st;
    if (!fd.is_open() || fstat(fd.get(), &st) != 0) {
        *error = errno;
        return -1;
    }
    if (!S_ISCHR(st.st_mode)) {
        *error = ENOTTY;
        return -1;
    }
    return fd.release();
}

}  // namespace

Target device_target(DeviceKind kind, std::uint32_t model_code)
{
    const Target target = {kind == DEVICE_USB_CLASS ? TARGET_USB : TARGET_SERIAL, model_code};
    return target;
}

DevicePrinter::DevicePrinter(const std::string &path)
    : path_(path), error_(0), found_line_(), line_changed_(false), serial_(-1, &error_), usb_opened_(false), usb_(-1, 0, &error_),
      usb_line_(line_on(usb_, monotonic_clock()))
{
}

DevicePrinter::~DevicePrinter() = default;

Failure DevicePrinter::serial_failed(Failure step)
{
    error_ = errno;
    close_serial();
    return step;
}

Failure DevicePrinter::open_serial(SessionView *view, const OpenProgress &progress)
{
    close_serial();
    serial_fd_.reset(open(path_.c_str(), DEVICE_OPEN_FLAGS));
    if (!serial_fd_.is_open())
        return serial_failed(FAILURE_OPEN);
    const int fd = serial_fd_.get();
    if (!isatty(fd)) {
        errno = ENOTTY;
        return serial_failed(FAILURE_OPEN);
    }
    serial_ = SerialDevice(fd, &error_);
    tell(view, progress.opened);
    tcflush(fd, TCIOFLUSH);
    termios line;
    if (tcgetattr(fd, &line) != 0)
        return serial_failed(FAILURE_READ_LINE);
    tell(view, progress.line_read);
    found_line_ = line;
    if (!termios_line_settings(&line))
        return serial_failed(FAILURE_PARSE_MODE);
    // A refused call may have set part of it.
    line_changed_ = true;
    if (tcsetattr(fd, TCSANOW, &line) != 0)
        return serial_failed(FAILURE_WRITE_LINE);
    return FAILURE_NONE;
}

bool DevicePrinter::refresh_serial_line()
{
    const int fd = serial_fd_.get();
    termios line;
    if (tcgetattr(fd, &line) != 0 || !termios_line_settings(&line) || tcsetattr(fd, TCSANOW, &line) != 0) {
        error_ = errno;
        return false;
    }
    return true;
}

LinkTransport &DevicePrinter::serial_transport()
{
    return serial_;
}

void DevicePrinter::close_serial()
{
    // Every exchange is over by now: nothing is still on its way out at
    // the speed of the line.
    if (line_changed_)
        tcsetattr(serial_fd_.get(), TCSANOW, &found_line_);
    line_changed_ = false;
    serial_fd_.reset();
    serial_ = SerialDevice(-1, &error_);
}

Line &DevicePrinter::library_line()
{
    if (!usb_opened_) {
        usb_opened_ = true;
        int open_error = 0;
        usb_fd_.reset(open_usb_class(path_, &open_error));
        usb_ = UsbClassDevice(usb_fd_.get(), open_error, &error_);
        if (!usb_fd_.is_open())
            error_ = open_error;
    }
    return usb_line_;
}

Clock &DevicePrinter::clock()
{
    return monotonic_clock();
}

std::uint32_t DevicePrinter::last_error()
{
    return static_cast<std::uint32_t>(error_);
}
