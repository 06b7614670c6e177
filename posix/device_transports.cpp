#include "posix/device_transports.h"

#include <termios.h>

#include "core/commands.h"
#include "posix/timed_io.h"

int SerialDevice::write(const unsigned char *bytes, std::uint32_t len, std::uint32_t timeout_ms)
{
    return write_within(fd_, bytes, len, timeout_ms, error_);
}

int SerialDevice::read(unsigned char *dst, std::uint32_t want, std::uint32_t budget_ms, std::uint32_t *count)
{
    return read_within(fd_, dst, want, budget_ms, count, error_);
}

void SerialDevice::discard()
{
    tcflush(fd_, TCIOFLUSH);
}

int UsbClassDevice::unopened()
{
    *error_ = open_error_;
    return 0;
}

int UsbClassDevice::write(const unsigned char *bytes, std::uint32_t len, std::uint32_t timeout_ms)
{
    if (fd_ < 0)
        return unopened();
    return write_within(fd_, bytes, len, timeout_ms, error_);
}

int UsbClassDevice::read(unsigned char *dst, std::uint32_t want, std::uint32_t budget_ms, std::uint32_t *count)
{
    *count = 0;
    if (fd_ < 0)
        return unopened();
    return read_within(fd_, dst, want, budget_ms, count, error_);
}

// The class has no flush: what has come is read and dropped, a bounded
// amount, so that a printer that keeps talking cannot hold the call; what
// is still on its way is the line's drain's business.
void UsbClassDevice::discard()
{
    if (fd_ < 0)
        return;
    enum { MOST_READS = 64 };
    unsigned char junk[256];
    std::uint32_t n = sizeof junk;
    int error = 0;
    for (int i = 0; i < MOST_READS && n == sizeof junk; ++i) {
        if (!read_within(fd_, junk, sizeof junk, 0, &n, &error))
            break;
        // A late reply may be a PIN code read back.
        wipe(junk, sizeof junk);
    }
}
