// The system's monotonic clock in milliseconds, which no change of the
// date moves, and waits on it.
#ifndef VX318UT_POSIX_MONOTONIC_CLOCK_H
#define VX318UT_POSIX_MONOTONIC_CLOCK_H

#include "core/transport.h"

class MonotonicClock : public Clock {
public:
    std::uint32_t now() override;
    // The whole wait, however many signals come in between.
    void wait(std::uint32_t ms) override;
};

MonotonicClock &monotonic_clock();

#endif
