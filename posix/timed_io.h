// Transfers on a descriptor opened with O_NONBLOCK, timed with poll: no
// call blocks beyond what its caller allows.
#ifndef VX318UT_POSIX_TIMED_IO_H
#define VX318UT_POSIX_TIMED_IO_H

#include <cstdint>

// 1 when all len bytes were handed over within timeout_ms; else 0 with
// *error the errno of the failed call, ETIMEDOUT when the time ran out.
int write_within(int fd, const unsigned char *bytes, std::uint32_t len, std::uint32_t timeout_ms, int *error);

// Up to want bytes of what comes within budget_ms (with 0, of what has
// come already), from one read once anything is there: 1 with *count,
// possibly 0. 0 with *error when the device failed or hung up.
int read_within(int fd, unsigned char *dst, std::uint32_t want, std::uint32_t budget_ms, std::uint32_t *count,
                int *error);

#endif
