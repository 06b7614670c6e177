// Finding the status block in the bytes the port delivers, and the small
// byte-level rules around the status exchange.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <cctype>
#include <deque>
#include <string>
#include <vector>

#include "core/status_frame.h"

namespace {

typedef std::vector<unsigned char> Bytes;

// The three mark bytes are followed by a rising filler from 0x10, so a lost or shifted byte shows
// up when blocks are compared. mark_and(29) gives a whole 32-byte block ending in 0x2C, and
// mark_and(28) gives one that is a byte short.
Bytes mark_and(std::size_t after)
{
    Bytes b = {0x80, 0x20, 0x42};
    for (std::size_t i = 0; i < after; i++)
        b.push_back((unsigned char)(0x10 + i));
    return b;
}

// The left operand is taken by value, so the append changes a copy and shared blocks such as REPLY
// keep their contents.
Bytes operator+(Bytes a, const Bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Puts the bytes of one transfer where the finder wants them.
int feed(StatusFrame &f, const Bytes &bytes)
{
    // The copy goes straight into the finder's own buffer, so a piece must fit the room left. The
    // bytes have to be in place before status_frame_take is told how many there are.
    EXPECT_LE(bytes.size(), status_frame_room(&f));
    std::memcpy(status_frame_tail(&f), bytes.data(), bytes.size());
    return status_frame_take(&f, (std::uint32_t)bytes.size());
}

Bytes held(const StatusFrame &f)
{
    return Bytes(f.buf, f.buf + f.count);
}

TEST(StatusFrame, DropsBytesBeforeTheMark)
{
    StatusFrame f;
    ASSERT_EQ(1, status_frame_start(&f, 32));
    const Bytes reply = mark_and(29);
    // Two stray bytes and 30 of the reply fill the 32 bytes of room exactly. Dropping the strays
    // leaves 30 held and frees room for the 2 still to come.
    EXPECT_EQ(0, feed(f, Bytes{0x00, 0x00} + Bytes(reply.begin(), reply.begin() + 30)));
    EXPECT_EQ(1, f.found);
    EXPECT_EQ(30u, f.count);
    EXPECT_EQ(2u, status_frame_room(&f));
    EXPECT_EQ(1, feed(f, Bytes(reply.begin() + 30, reply.end())));
    EXPECT_EQ(reply, held(f));
}

TEST(StatusFrame, FindsAMarkSplitOverTwoReads)
{
    StatusFrame f;
    ASSERT_EQ(1, status_frame_start(&f, 32));
    // 0x80 at the end may be the start of a mark, so it has to survive into the next read. The
    // finder holds on to the last two bytes whatever they are, which is why 0x44 stays as well.
    EXPECT_EQ(0, feed(f, Bytes{0x11, 0x22, 0x33, 0x44, 0x80}));
    EXPECT_EQ(0, f.found);
    EXPECT_EQ((Bytes{0x44, 0x80}), held(f));

    const Bytes reply = mark_and(29);
    // Starts at the reply's second byte because its 0x80 is already held. Once the mark is
    // complete, 0x44 is dropped and 1 + 19 = 20 bytes remain.
    EXPECT_EQ(0, feed(f, Bytes(reply.begin() + 1, reply.begin() + 20)));
    EXPECT_EQ(1, f.found);
    EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 20), held(f));
    EXPECT_EQ(1, feed(f, Bytes(reply.begin() + 20, reply.end())));
    EXPECT_EQ(reply, held(f));
}

TEST(StatusFrame, KeepsOnlyTheLastTwoBytesWithoutAMark)
{
    StatusFrame f;
    ASSERT_EQ(1, status_frame_start(&f, 32));
    Bytes junk;
    for (int i = 0; i < 40; i++)
        junk.push_back((unsigned char)(0x30 + i));
    // Fills the whole room with bytes that contain no 0x80. Only if all but two are discarded is
    // there space for the 8 that follow.
    EXPECT_EQ(0, feed(f, Bytes(junk.begin(), junk.begin() + 32)));
    EXPECT_EQ((Bytes{junk[30], junk[31]}), held(f));
    EXPECT_EQ(0, feed(f, Bytes(junk.begin() + 32, junk.end())));
    EXPECT_EQ((Bytes{junk[38], junk[39]}), held(f));
}

TEST(StatusFrame, ShortReadsBeforeThreeBytesWaitForMore)
{
    StatusFrame f;
    ASSERT_EQ(1, status_frame_start(&f, 32));
    EXPECT_EQ(0, feed(f, Bytes{0x80}));
    EXPECT_EQ(0, feed(f, Bytes{0x20}));
    EXPECT_EQ((Bytes{0x80, 0x20}), held(f));
    // The third byte completes the mark, so found is set, but the result stays 0 because 3 of the
    // 32 bytes are in.
    EXPECT_EQ(0, feed(f, Bytes{0x42}));
    EXPECT_EQ(1, f.found);
    EXPECT_EQ(3u, f.count);
}

TEST(StatusFrame, RefusesMoreThanTheWorkBuffer)
{
    // The limit is inclusive: a block exactly as large as the work buffer is accepted, one byte
    // more is not.
    StatusFrame f;
    EXPECT_EQ(1, status_frame_start(&f, STATUS_WORK_SIZE));
    EXPECT_EQ(0, status_frame_start(&f, STATUS_WORK_SIZE + 1));
}

// A port whose bytes arrive in the given pieces; a read takes at most what
// it asks for from the piece at the front, and a read with nothing there
// blocks for 100 ms, like the serial port with its time-outs.
struct PiecePort {
    std::deque<Bytes> pieces;
    std::uint32_t now;
    // Logs the size of every request, including those answered with nothing, so a test can prove
    // how much was asked for and that no read took place.
    std::vector<std::uint32_t> wants;

    int read(unsigned char *p, std::uint32_t want, std::uint32_t *delivered)
    {
        wants.push_back(want);
        if (pieces.empty()) {
            now += 100;
            *delivered = 0;
            return 1;
        }
        // A piece longer than the request stays at the front with its remainder, so bytes that
        // were not asked for can still be found in pieces afterwards.
        Bytes &front = pieces.front();
        const std::uint32_t n = front.size() < want ? (std::uint32_t)front.size() : want;
        std::memcpy(p, front.data(), n);
        front.erase(front.begin(), front.begin() + n);
        if (front.empty())
            pieces.pop_front();
        now += 5;
        *delivered = n;
        return 1;
    }
};

// Fixes the block size at 32 for these tests and lets the port's own clock drive the deadline, so
// no real time passes.
int gather(PiecePort &port, unsigned char *dst, std::uint32_t *count, std::uint32_t budget)
{
    return gather_status_reply(
        [&port](unsigned char *p, std::uint32_t want, std::uint32_t *n) { return port.read(p, want, n); },
        [&port] { return port.now; }, dst, 32, count, budget);
}

TEST(GatherStatusReply, LeadingBytesDroppedAndNothingReadPastTheBlock)
{
    const Bytes reply = mark_and(29);
    // The piece holds 2 + 32 + 2 = 36 bytes. The first read takes 32, of which 30 belong to the
    // block, so the second may ask for 2 only; a larger request would swallow 0xEE and 0xEF, which
    // belong to whatever comes next.
    PiecePort port{{Bytes{0x00, 0x00} + reply + Bytes{0xEE, 0xEF}}, 0, {}};
    unsigned char dst[64] = {0};
    std::uint32_t count = 0;
    ASSERT_EQ(1, gather(port, dst, &count, 500));
    EXPECT_EQ(32u, count);
    EXPECT_EQ(reply, Bytes(dst, dst + 32));
    EXPECT_EQ((std::vector<std::uint32_t>{32, 2}), port.wants);
    ASSERT_EQ(1u, port.pieces.size());
    EXPECT_EQ((Bytes{0xEE, 0xEF}), port.pieces.front());
}

TEST(GatherStatusReply, SplitMarkOverTwoReads)
{
    const Bytes reply = mark_and(29);
    // The first piece ends on the first byte of the mark, and the second carries the other 31
    // bytes. The block can be whole only if that 0x80 was kept between reads.
    PiecePort port{{Bytes{0x01, 0x02, 0x80}, Bytes(reply.begin() + 1, reply.end())}, 0, {}};
    unsigned char dst[64] = {0};
    std::uint32_t count = 0;
    ASSERT_EQ(1, gather(port, dst, &count, 500));
    EXPECT_EQ(reply, Bytes(dst, dst + 32));
}

TEST(GatherStatusReply, FortyBytesWithoutAMarkFailAtTheDeadline)
{
    Bytes junk(40, 0x55);
    PiecePort port{{junk}, 0, {}};
    unsigned char dst[64] = {0};
    std::uint32_t count = 0;
    // The junk is drained first, then empty reads of 100 ms use up the budget. The count of 2 is
    // the tail kept in case a mark had begun there.
    EXPECT_EQ(0, gather(port, dst, &count, 500));
    EXPECT_EQ(2u, count);
    EXPECT_GE(port.now, 500u);
    EXPECT_TRUE(port.pieces.empty());
}

TEST(GatherStatusReply, ThirtyOneBytesFromTheMarkFailWithTheirCount)
{
    const Bytes reply = mark_and(28);
    PiecePort port{{Bytes{0x09} + reply}, 0, {}};
    unsigned char dst[64] = {0};
    std::uint32_t count = 0;
    EXPECT_EQ(0, gather(port, dst, &count, 500));
    // The stray 0x09 is not counted: on failure the count covers what was held from the mark on,
    // and those bytes are handed over too.
    EXPECT_EQ(31u, count);
    EXPECT_EQ(reply, Bytes(dst, dst + 31));
    EXPECT_GE(port.now, 500u);
}

TEST(GatherStatusReply, NoBudgetNoRead)
{
    PiecePort port{{mark_and(29)}, 0, {}};
    unsigned char dst[64] = {0};
    // Starts at 7 so that the 0 below proves the count is written even when no read is made.
    std::uint32_t count = 7;
    EXPECT_EQ(0, gather(port, dst, &count, 0));
    EXPECT_EQ(0u, count);
    EXPECT_TRUE(port.wants.empty());
}

// A port that plays one step per call: the call's result, the bytes it
// delivers (at most what was asked for) and how long it takes. Once the
// script is played every call delivers nothing after 100 ms.
struct ReadStep {
    bool ok;
    Bytes bytes;
    std::uint32_t ms;
};

// Unlike PiecePort, a step is used up by one call: bytes beyond the request are lost, not kept for
// the next read. Calls past the end of the script are still counted, so one read too many shows in
// the total.
struct ScriptedReads {
    std::vector<ReadStep> script;
    std::uint32_t now;
    std::size_t calls;

    int read(unsigned char *p, std::uint32_t want, std::uint32_t *delivered)
    {
        if (calls >= script.size()) {
            calls++;
            now += 100;
            *delivered = 0;
            return 1;
        }
        const ReadStep &step = script[calls++];
        const std::uint32_t n = step.bytes.size() < want ? (std::uint32_t)step.bytes.size() : want;
        // The bytes are copied and reported even when the step fails, which lets a test see
        // whether the gather wrongly accepts them.
        std::memcpy(p, step.bytes.data(), n);
        now += step.ms;
        *delivered = n;
        return step.ok;
    }
};

struct GatherCase {
    const char *what;
    std::uint32_t start;
    std::vector<ReadStep> script;
    int result;
    std::size_t calls;
};

// The reply of a VX-318 (model 0318) as the gather must hand it over.
const Bytes REPLY = Bytes{0x80, 0x20, 0x42, 0x18, 0x03} + Bytes(27, 0x5A);
// Carries a complete mark but differs from REPLY in its fifth byte and its filler, so taking it
// from a failed call would show up in the comparison with REPLY.
const Bytes OTHER_BLOCK = Bytes{0x80, 0x20, 0x42, 0x18, 0x04} + Bytes(27, 0xEE);

// REPLY and OTHER_BLOCK must be defined above this table, because objects in one file are
// initialised in order and the rows copy from them. In the wrap row the clock starts 16 ms before
// the 32-bit wrap and the first read takes 50 ms, so it reads 34 afterwards. With failed calls
// only, two make 400 ms, still inside the budget of 500, and the third ends it at 600.
const GatherCase GATHER_CASES[] = {
    {"whole frame in one read", 1000, {{true, REPLY, 5}}, 1, 1},
    {"two bytes of the mark before it",
     1000,
     {{true, Bytes{0x80, 0x20, 0x00} + Bytes(REPLY.begin(), REPLY.begin() + 29), 5},
      {true, Bytes(REPLY.begin() + 29, REPLY.end()), 5}},
     1,
     2},
    {"frame across the tick wrap",
     0xFFFFFFF0u,
     {{true, Bytes(REPLY.begin(), REPLY.begin() + 10), 50}, {true, Bytes(REPLY.begin() + 10, REPLY.end()), 50}},
     1,
     2},
    {"bytes of a failed call",
     1000,
     {{false, OTHER_BLOCK, 10}, {true, REPLY, 5}},
     1,
     2},
    {"only failed calls", 1000, {{false, REPLY, 200}, {false, REPLY, 200}, {false, REPLY, 200}}, 0, 3},
};

class GatherScripted : public ::testing::TestWithParam<GatherCase> {};

// A whole frame is handed over as soon as it is in, never at the end of the
// budget, and only bytes that a successful call delivered count.
TEST_P(GatherScripted, TakesTheFrameAsSoonAsItIsWhole)
{
    const GatherCase &c = GetParam();
    ScriptedReads port{c.script, c.start, 0};
    unsigned char dst[64] = {0};
    std::uint32_t count = 99;
    EXPECT_EQ(c.result, gather_status_reply(
                            [&port](unsigned char *p, std::uint32_t want, std::uint32_t *n) { return port.read(p, want, n); },
                            [&port] { return port.now; }, dst, 32, &count, 500));
    // An exact count shows that the gather stops reading once the frame is whole and does not give
    // up before the deadline.
    EXPECT_EQ(c.calls, port.calls);
    if (c.result) {
        EXPECT_EQ(32u, count);
        EXPECT_EQ(REPLY, Bytes(dst, dst + 32));
        // Unsigned subtraction gives the elapsed time even across the wrap: from 0xFFFFFFF0 to
        // 0x54 is 100 ms.
        EXPECT_LT(port.now - c.start, 500u);
    } else {
        EXPECT_EQ(0u, count);
        EXPECT_GE(port.now - c.start, 500u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GatherScripted, ::testing::ValuesIn(GATHER_CASES),
                         [](const ::testing::TestParamInfo<GatherCase> &info) {
                             std::string name;
                             // GoogleTest does not accept spaces in test names, so only letters
                             // and digits are kept. Descriptions must still differ after that,
                             // since duplicate names are refused. The cast matters because isalnum
                             // is undefined for negative char values.
                             for (const char *p = info.param.what; *p; p++)
                                 if (isalnum((unsigned char)*p))
                                     name += *p;
                             return name;
                         });

TEST(CheckModel, ModelCodeLowByteFirst)
{
    // The code sits in the fourth and fifth bytes: 0x18 + (0x03 << 8) = 0x0318.
    unsigned char reply[STATUS_REPLY_SIZE] = {0x80, 0x20, 0x42, 0x18, 0x03};
    EXPECT_EQ(1, check_model(reply, 0x0318));
    EXPECT_EQ(1, check_model(reply, 0xABCD0318));  // only the low 16 bits count
    EXPECT_EQ(0, check_model(reply, 0x1803));
    EXPECT_EQ(0, check_model(reply, 0x0319));
    // Swapping the two bytes must swap the outcome, which rules out a check that accepts either
    // order.
    reply[3] = 0x03;
    reply[4] = 0x18;
    EXPECT_EQ(0, check_model(reply, 0x0318));
    EXPECT_EQ(1, check_model(reply, 0x1803));
}

// Three ASCII digits, hundreds first, are a version; anything else is none,
// however a sum of the bytes would come out.
TEST(FirmwareVersion, OnlyThreeDigitsAreAVersion)
{
    // The near misses matter because plain arithmetic would hide them: in "1:2" the colon counts
    // as 10, giving 100 + 100 + 2 = 202, a believable version.
    const struct {
        const char *reply;
        std::uint32_t count;
        int found;
        std::uint32_t version;
    } cases[] = {
        {"101", 3, 1, 101},
        {"102", 32, 1, 102},
        {"999", 3, 1, 999},
        {"000", 3, 1, 0},
        {"105", 2, 0, 0},   // only two bytes came
        {"", 0, 0, 0},
        {"\0\0\0", 32, 0, 0},
        {"/98", 3, 0, 0},   // '/' is one below '0'
        {"1:2", 3, 0, 0},   // ':' is one past '9'
        {" 12", 3, 0, 0},
        {"10 ", 3, 0, 0},
    };
    for (const auto &c : cases) {
        // No row expects 7, so finding it afterwards proves that a refused reply left the variable
        // alone.
        std::uint32_t version = 7;
        EXPECT_EQ(c.found, firmware_version_from_reply((const unsigned char *)c.reply, c.count, &version))
            << c.reply;
        EXPECT_EQ(c.found ? c.version : 7u, version) << c.reply;
    }
}

TEST(SerialStatusBudget, HalfAgainTheTimeOf350000BitsAtLeast500)
{
    // The expected values follow from whole-number division done before the half is added: 350000
    // / 600 gives 583, and half again is 874, where multiplying first would give 875. At 9600 the
    // same steps give 36 and then 54, which the minimum raises to 500.
    EXPECT_EQ(500u, serial_status_budget(115200));
    EXPECT_EQ(500u, serial_status_budget(9600));
    EXPECT_EQ(874u, serial_status_budget(600));
    EXPECT_EQ(1749u, serial_status_budget(300));
}

}  // namespace
