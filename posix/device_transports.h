// A printer's device as the transport of its line: a serial device, or a
// USB printer-class device carrying what the port library carries on
// Windows. Each keeps the errno of its failed calls where its owner says.
#ifndef VX318UT_POSIX_DEVICE_TRANSPORTS_H
#define VX318UT_POSIX_DEVICE_TRANSPORTS_H

#include "core/transport.h"

// An open serial device: reads take what came within their budget, and
// discard drops what waits in both directions.
class SerialDevice : public LinkTransport {
public:
    SerialDevice(int fd, int *error) : fd_(fd), error_(error) {}
    int write(const unsigned char *bytes, std::uint32_t len, std::uint32_t timeout_ms) override;
    int read(unsigned char *dst, std::uint32_t want, std::uint32_t budget_ms, std::uint32_t *count) override;
    void discard() override;

private:
    int fd_;
    int *error_;
};

// A USB printer-class device: a write, a read of up to what was asked
// within a budget, and a discard that reads what waits already. One that
// could not be opened (fd -1) fails every call with the open's errno.
class UsbClassDevice : public LinkTransport {
public:
    UsbClassDevice(int fd, int open_error, int *error) : fd_(fd), open_error_(open_error), error_(error) {}
    int write(const unsigned char *bytes, std::uint32_t len, std::uint32_t timeout_ms) override;
    int read(unsigned char *dst, std::uint32_t want, std::uint32_t budget_ms, std::uint32_t *count) override;
    void discard() override;

private:
    int unopened();

    int fd_;
    int open_error_;
    int *error_;
};

#endif
