#include "posix/timed_io.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include "posix/monotonic_clock.h"

namespace {

std::uint32_t time_left_of(std::uint32_t start, std::uint32_t budget_ms)
{
    const std::uint32_t spent = monotonic_clock().now() - start;
    return spent < budget_ms ? budget_ms - spent : 0;
}

// Whether fd is ready for events within ms; 0 also when it is not, -1 with
// errno on a failed poll.
int ready_within(int fd, short events, std::uint32_t ms)
{
    pollfd p = {fd, events, 0};
    const int timeout = ms > 0x7fffffffu ? 0x7fffffff : static_cast<int>(ms);
    const int n = poll(&p, 1, timeout);
    if (n <= 0)
        return n;
    if (p.revents & POLLNVAL) {
        errno = EBADF;
        return -1;
    }
    return 1;
}

int failed_with(int *error, int value)
{
    *error = value;
    return 0;
}

}  // namespace

int write_within(int fd, const unsigned char *bytes, std::uint32_t len, std::uint32_t timeout_ms, int *error)
{
    const std::uint32_t start = monotonic_clock().now();
    std::uint32_t done = 0;
    while (done < len) {
        const ssize_t n = write(fd, bytes + done, len - done);
        if (n > 0) {
            done += static_cast<std::uint32_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return failed_with(error, errno);
        const std::uint32_t left = time_left_of(start, timeout_ms);
        if (left == 0)
            return failed_with(error, ETIMEDOUT);
        if (ready_within(fd, POLLOUT, left) < 0 && errno != EINTR)
            return failed_with(error, errno);
    }
    return 1;
}

int read_within(int fd, unsigned char *dst, std::uint32_t want, std::uint32_t budget_ms, std::uint32_t *count,
                int *error)
{
    *count = 0;
    const std::uint32_t start = monotonic_clock().now();
    for (;;) {
        const ssize_t n = read(fd, dst, want);
        if (n > 0) {
            *count = static_cast<std::uint32_t>(n);
            return 1;
        }
        // Nothing to read from a device that poll called readable: its
        // other end is gone.
        if (n == 0 && want > 0)
            return failed_with(error, EIO);
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return failed_with(error, errno);
        const std::uint32_t left = time_left_of(start, budget_ms);
        if (left == 0)
            return 1;
        const int ready = ready_within(fd, POLLIN, left);
        if (ready < 0 && errno != EINTR)
            return failed_with(error, errno);
        if (ready == 0)
            return 1;
    }
}
