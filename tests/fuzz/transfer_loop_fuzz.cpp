// The deadline loop behind every timed read and write, driven by a port
// that moves any number of bytes per call, fails or stalls, and a tick count
// that may wrap while it waits.
//
// Input: the length to move (2 bytes), the time-out (a byte, in tens of
// milliseconds), the clock at the start (4 bytes), then calls: a control byte (top bit: the call fails;
// the rest: milliseconds it takes) and how many bytes it moves at most.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/transfer_loop.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

const std::uint32_t IDLE_CALL_MS = 100;  // a call on a port that has gone quiet
const std::uint32_t TIMEOUT_UNIT_MS = 10;

struct Call {
    std::uint32_t moves;
    std::uint32_t ms;
    bool fails;
};

struct Port {
    std::vector<Call> calls;
    std::size_t next;
    std::uint32_t now;
    std::uint32_t start;
    std::uint32_t timeout_ms;
    std::uint32_t len;
    std::uint32_t moved;  // by calls that succeeded

    int transfer(std::uint32_t done, std::uint32_t want, std::uint32_t *n)
    {
        FUZZ_CHECK(static_cast<std::uint32_t>(now - start) < timeout_ms);
        // Each call continues where the last one that moved anything ended
        // and asks for all the rest, never for nothing.
        FUZZ_CHECK(done == moved);
        FUZZ_CHECK(want == len - moved);
        FUZZ_CHECK(want > 0);
        if (next == calls.size()) {
            now += IDLE_CALL_MS;
            *n = 0;
            return 1;
        }
        const Call call = calls[next++];
        now += call.ms;
        *n = std::min(call.moves, want);
        // A failed call's count is not to be trusted.
        if (call.fails)
            return 0;
        moved += *n;
        return 1;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput in = {data, size};
    Port port = {};
    port.len = in.u16();
    port.timeout_ms = TIMEOUT_UNIT_MS * in.byte();
    port.start = port.now = in.u32();
    port.calls.reserve(size / 2);
    while (!in.empty()) {
        const std::uint8_t control = in.byte();
        port.calls.push_back(Call{in.byte(), control & 0x7Fu, (control & 0x80) != 0});
    }

    std::uint32_t moved = 0xFFFFFFFF;
    const int ok = transfer_until(
        [&port](std::uint32_t done, std::uint32_t want, std::uint32_t *n) { return port.transfer(done, want, n); },
        [&port] { return port.now; }, port.len, &moved, port.timeout_ms);

    FUZZ_CHECK(moved == port.moved);
    FUZZ_CHECK(moved <= port.len);
    FUZZ_CHECK(ok == (moved == port.len));
    if (!ok) {
        // Gave up only once the time was out.
        FUZZ_CHECK(static_cast<std::uint32_t>(port.now - port.start) >= port.timeout_ms);
    }
    return 0;
}
