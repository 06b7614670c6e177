// The deadline loop of timed_write and timed_read, driven by a scripted
// port and a clock that only moves when the port says so.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/transfer_loop.h"

namespace {

// One call of the transfer: its result, how many bytes it moves (at most
// what was asked for) and how long it blocks.
struct Call {
    bool ok;
    std::uint32_t moves;
    std::uint32_t ms;
};

// The two vectors grow together, one entry per call, so the length of offsets is both the position
// in the script and the number of calls made.
struct ScriptedPort {
    std::vector<Call> script;
    Call after_script;  // repeated once the script is used up
    std::uint32_t now;
    std::vector<std::uint32_t> offsets, wants;

    int transfer(std::uint32_t done, std::uint32_t want, std::uint32_t *n)
    {
        // The step has to be picked before offsets grows, otherwise the first entry of the script
        // would be skipped.
        const Call c = offsets.size() < script.size() ? script[offsets.size()] : after_script;
        offsets.push_back(done);
        wants.push_back(want);
        now += c.ms;
        *n = c.moves < want ? c.moves : want;
        return c.ok;
    }
};

int run(ScriptedPort &port, std::uint32_t len, std::uint32_t *moved, std::uint32_t timeout_ms)
{
    return transfer_until([&port](std::uint32_t done, std::uint32_t want, std::uint32_t *n) { return port.transfer(done, want, n); },
                          [&port] { return port.now; }, len, moved, timeout_ms);
}

struct LoopCase {
    const char *what;
    std::uint32_t start;
    std::uint32_t len;
    std::uint32_t timeout;
    std::vector<Call> script;
    Call after_script;
    int result;
    std::uint32_t moved;
    std::size_t calls;
};

const Call NOTHING = {true, 0, 100};
// Failures take time as well; with a clock that stood still, a loop that retries them would never
// reach its deadline.
const Call FAILS = {false, 0, 100};

// The call counts follow from the clock. In the first row the piece costs 0 ms and five empty
// calls of 100 ms reach 500, which makes 6. After a failed call of 10 ms the deadline is passed at
// 510, again 6 calls. The wrap rows start 256 ms before the 32-bit wrap, so the third call of 100
// ms crosses it and the clock then reads 44.
const LoopCase LOOP_CASES[] = {
    {"port takes 2 of 4, then nothing", 1000, 4, 500, {{true, 2, 0}}, NOTHING, 0, 2, 6},
    {"three pieces", 1000, 32, 500, {{true, 10, 30}, {true, 10, 30}, {true, 12, 30}}, NOTHING, 1, 32, 3},
    {"timeout 0", 1000, 4, 0, {}, NOTHING, 0, 0, 0},
    {"failing calls until the deadline", 1000, 3, 500, {}, FAILS, 0, 0, 5},
    {"failures then success", 1000, 3, 500, {FAILS, FAILS, {false, 0, 10}, {true, 3, 0}}, NOTHING, 1, 3, 4},
    {"a failed call's count is not taken", 1000, 4, 500, {{false, 2, 10}}, NOTHING, 0, 0, 6},
    {"empty replies then success", 1000, 3, 500, {NOTHING, NOTHING, NOTHING, NOTHING, {true, 3, 0}}, NOTHING, 1, 3, 5},
    {"piece across the tick wrap", 0xFFFFFF00u, 4, 500, {NOTHING, NOTHING, NOTHING, {true, 4, 0}}, NOTHING, 1, 4, 4},
    {"nothing across the tick wrap", 0xFFFFFF00u, 4, 500, {}, NOTHING, 0, 0, 5},
};

class TransferLoop : public ::testing::TestWithParam<LoopCase> {};

TEST_P(TransferLoop, EndsAsTheScriptDemands)
{
    const LoopCase &c = GetParam();
    ScriptedPort port{c.script, c.after_script, c.start, {}, {}};
    // A value no row expects, so the loop must set the count itself, even with a timeout of 0
    // where no call is made.
    std::uint32_t moved = 0xDEAD;
    EXPECT_EQ(c.result, run(port, c.len, &moved, c.timeout));
    EXPECT_EQ(c.moved, moved);
    EXPECT_EQ(c.calls, port.offsets.size());
    if (c.result == 0 && c.timeout > 0) {
        // Gave up only because the deadline had passed.
        EXPECT_GE(port.now - c.start, c.timeout);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TransferLoop, ::testing::ValuesIn(LOOP_CASES),
                         [](const ::testing::TestParamInfo<LoopCase> &info) {
                             // The descriptions contain spaces and punctuation that are not valid
                             // in test names, so the index is used instead.
                             return "case" + std::to_string(info.index);
                         });

TEST(TransferLoopPieces, EachCallAsksForTheRestAtTheRightOffset)
{
    // The empty call in the middle must not move the offset: calls two and three both ask for 22
    // bytes at offset 10. The steps add up to 190 ms, well inside the 500.
    ScriptedPort port{{{true, 10, 30}, NOTHING, {true, 10, 30}, {true, 12, 30}}, NOTHING, 50, {}, {}};
    std::uint32_t moved = 0;
    ASSERT_EQ(1, run(port, 32, &moved, 500));
    EXPECT_EQ((std::vector<std::uint32_t>{0, 10, 10, 20}), port.offsets);
    EXPECT_EQ((std::vector<std::uint32_t>{32, 22, 22, 12}), port.wants);
}

TEST(TransferLoopPieces, WriteOfFourThatStallsAtTwoKeepsTryingForTheRest)
{
    ScriptedPort port{{{true, 2, 0}}, NOTHING, 7, {}, {}};
    std::uint32_t moved = 0;
    ASSERT_EQ(0, run(port, 4, &moved, 500));
    EXPECT_EQ(2u, moved);
    // The piece at 7 ms, then one empty call per 100 ms until 507.
    ASSERT_EQ(6u, port.offsets.size());
    // Skips the first call, which asked for all four bytes at offset 0.
    for (std::size_t i = 1; i < port.offsets.size(); i++) {
        EXPECT_EQ(2u, port.offsets[i]);
        EXPECT_EQ(2u, port.wants[i]);
    }
}

}  // namespace
