// The deadline loop behind timed_write and timed_read, kept apart from the
// handle so that it can be driven by any transfer and any clock.
#ifndef VX318UT_CORE_TRANSFER_LOOP_H
#define VX318UT_CORE_TRANSFER_LOOP_H

#include <cstdint>

// transfer(done, want, &moved) moves up to want bytes at offset done and
// returns nonzero on success; clock() gives milliseconds. The tick count
// wraps after 49 days, so time is only ever compared as an unsigned
// difference from the start.
template <class Transfer, class Clock>
int transfer_until(Transfer transfer, Clock clock, std::uint32_t len, std::uint32_t *moved,
                   std::uint32_t timeout_ms)
{
    const std::uint32_t start = clock();
    std::uint32_t remaining = len;
    std::uint32_t done = 0;
    while (remaining > 0 && static_cast<std::uint32_t>(clock() - start) < timeout_ms) {
        std::uint32_t n = 0;
        // A failed call is as good as an empty one: the port may recover
        // before the deadline, so try again at once.
        if (!transfer(done, remaining, &n) || n == 0)
            continue;
        remaining -= n;
        done += n;
    }
    *moved = len - remaining;
    return remaining == 0;
}

#endif
