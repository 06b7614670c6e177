// What the operations need of the printer's line and of time, apart from
// any port or platform: a transport that moves bytes and a clock.
#ifndef VX318UT_CORE_TRANSPORT_H
#define VX318UT_CORE_TRANSPORT_H

#include <cstdint>

class LinkTransport {
public:
    // 1 when all len bytes were handed over within about timeout_ms.
    virtual int write(const unsigned char *bytes, std::uint32_t len, std::uint32_t timeout_ms) = 0;
    // Up to want bytes into dst, waiting at most about budget_ms for them
    // (with 0, only what has come already); *count gets how many came. 0
    // when the call itself failed.
    virtual int read(unsigned char *dst, std::uint32_t want, std::uint32_t budget_ms, std::uint32_t *count) = 0;
    // Drops what has come and not been read, where the transport can do so
    // at once; what is still on its way is the drain's business.
    virtual void discard() = 0;

protected:
    ~LinkTransport() = default;
};

class Clock {
public:
    // Milliseconds; the count wraps, so only differences mean anything.
    virtual std::uint32_t now() = 0;
    virtual void wait(std::uint32_t ms) = 0;

protected:
    ~Clock() = default;
};

#endif
