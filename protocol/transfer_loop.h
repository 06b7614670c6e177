// The deadline loop behind timed_write and timed_read, kept apart from the
// handle so that it can be driven by any transfer and any clock.
#ifndef VX318UT_TRANSFER_LOOP_H
#define VX318UT_TRANSFER_LOOP_H

#include <windows.h>

// transfer(done, want, &moved) moves up to want bytes at offset done and
// returns nonzero on success; clock() gives milliseconds. The tick count
// wraps after 49 days, so time is only ever compared as an unsigned
// difference from the start.
template <class Transfer, class Clock>
int transfer_until(Transfer transfer, Clock clock, DWORD len, DWORD *moved, DWORD timeout_ms)
{
    const DWORD start = clock();
    DWORD remaining = len;
    DWORD done = 0;
    while (remaining > 0 && clock() - start < timeout_ms) {
        DWORD n = 0;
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
