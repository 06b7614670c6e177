#include "posix/monotonic_clock.h"

#include <errno.h>
#include <time.h>

std::uint32_t MonotonicClock::now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::uint32_t>(static_cast<unsigned long long>(t.tv_sec) * 1000u
                                      + static_cast<unsigned long long>(t.tv_nsec) / 1000000u);
}

void MonotonicClock::wait(std::uint32_t ms)
{
    timespec left = {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

MonotonicClock &monotonic_clock()
{
    static MonotonicClock clock;
    return clock;
}
