// The line's exchanges driven by a scripted printer on a virtual clock: a
// reply is taken only whole and in step, and what a failed exchange leaves
// behind never becomes the next reply.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "core/checks.h"
#include "core/line.h"

namespace {

typedef std::vector<unsigned char> Bytes;

class VirtualClock : public Clock {
public:
    std::uint32_t t = 5000;
    std::uint32_t now() override { return t; }
    void wait(std::uint32_t ms) override { t += ms; }
};

// A reply's piece: how long after its command it comes, and its bytes.
struct Piece {
    std::uint32_t after_ms;
    Bytes bytes;
};

// A printer that answers each command with the pieces scripted for it. A
// read waits for the next due byte, at most its budget and never more than
// 100 ms (a serial read's own time-out), then gives what is due. Serial can
// drop what has come at once; the port library cannot.
class ScriptedPrinter : public LinkTransport {
public:
    ScriptedPrinter(VirtualClock &clock, bool serial) : clock_(clock), serial_(serial) {}

    std::map<Bytes, std::vector<Piece>> replies;
    std::vector<Bytes> sent;
    // Bytes the printer keeps sending, one every this many ms; 0 for none.
    std::uint32_t babble_every_ms = 0;
    // A count this much beyond what a read asked for, once; 0 for none.
    std::uint32_t overcount = 0;
    // Read calls that fail at once, without waiting; -1 for all of them.
    int failing_reads = 0;
    int read_calls = 0;
    // While set, each read into the buffer the last one filled finds what
    // that one gave wiped; those it does not are counted.
    bool watch_wipes = false;
    std::uint32_t watched_bytes = 0;
    int left_unwiped = 0;

    int write(const unsigned char *bytes, std::uint32_t len, std::uint32_t) override
    {
        const Bytes command(bytes, bytes + len);
        sent.push_back(command);
        const auto reply = replies.find(command);
        if (reply != replies.end()) {
            for (const Piece &p : reply->second)
                for (unsigned char b : p.bytes)
                    incoming_.push_back({clock_.t + p.after_ms, b});
        }
        return 1;
    }

    int read(unsigned char *dst, std::uint32_t want, std::uint32_t budget_ms, std::uint32_t *count) override
    {
        ++read_calls;
        if (watch_wipes && dst == given_to_ && std::any_of(dst, dst + given_, [](unsigned char b) { return b != 0; }))
            ++left_unwiped;
        if (failing_reads != 0) {
            failing_reads -= failing_reads > 0;
            // A caller that never pauses would spin for ever on this clock.
            if (read_calls % 100000 == 0)
                clock_.t += 1000;
            return 0;
        }
        babble();
        const std::uint32_t wait = budget_ms < 100 ? budget_ms : 100;
        if (incoming_.empty() || incoming_.front().due > clock_.t) {
            const std::uint32_t until = clock_.t + wait;
            clock_.t = !incoming_.empty() && incoming_.front().due < until ? incoming_.front().due : until;
            babble();
        }
        std::uint32_t n = 0;
        while (n < want && !incoming_.empty() && incoming_.front().due <= clock_.t) {
            dst[n++] = incoming_.front().byte;
            incoming_.pop_front();
        }
        *count = n + overcount;
        overcount = 0;
        given_to_ = dst;
        given_ = n;
        watched_bytes += watch_wipes ? n : 0;
        return 1;
    }

    void discard() override
    {
        while (serial_ && !incoming_.empty() && incoming_.front().due <= clock_.t)
            incoming_.pop_front();
    }

private:
    struct Due {
        std::uint32_t due;
        unsigned char byte;
    };

    void babble()
    {
        while (babble_every_ms != 0 && (incoming_.empty() || incoming_.back().due < clock_.t + 100))
            incoming_.push_back({(incoming_.empty() ? clock_.t : incoming_.back().due) + babble_every_ms, 0x42});
    }

    VirtualClock &clock_;
    bool serial_;
    std::deque<Due> incoming_;
    const unsigned char *given_to_ = nullptr;
    std::uint32_t given_ = 0;
};

const Bytes READ_A = {0x55, 0x0B, 0x04, 0x0D};
const Bytes READ_B = {0x55, 0x0D, 0x86};

struct Fixture {
    VirtualClock clock;
    ScriptedPrinter printer;
    Line line;
    explicit Fixture(bool serial) : printer(clock, serial), line(line_on(printer, clock)) {}

    int send(const Bytes &command) { return line_send(line, command.data(), command.size(), 500); }
};

class Exchange : public ::testing::TestWithParam<bool> {};

struct LateCase {
    const char *what;
    std::vector<Piece> reply;
    std::uint32_t wanted;
};

// After the first exchange fails, the second command's own reply is the one
// taken, whatever of the first reply came late.
TEST_P(Exchange, WhatAFailedExchangeLeavesIsNotTakenForTheNextReply)
{
    const LateCase cases[] = {
        {"one byte after its budget", {{700, {0x3C}}}, 1},
        {"the tail after its budget", {{0, {0x01, 0x02}}, {650, {0x03, 0x04}}}, 4},
        {"the tail long after its budget", {{10, {0x05}}, {950, {0x06, 0x07}}}, 3},
        {"no tail at all", {{0, {0x01, 0x02}}}, 4},
    };
    for (const LateCase &c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(GetParam());
        f.printer.replies[READ_A] = c.reply;
        f.printer.replies[READ_B] = {{20, {0x1E}}};
        unsigned char reply[8] = {};
        ASSERT_EQ(1, f.send(READ_A));
        EXPECT_EQ(0, line_take(f.line, reply, c.wanted, 500));
        EXPECT_TRUE(f.line.out_of_step);

        const std::uint32_t before = f.clock.t;
        ASSERT_EQ(1, f.send(READ_B));
        unsigned char b = 0;
        ASSERT_EQ(1, line_take(f.line, &b, 1, 500));
        EXPECT_EQ(0x1E, b);
        EXPECT_FALSE(f.line.out_of_step);
        // Discarding waits only for the line to fall quiet.
        EXPECT_LE(f.clock.t - before, 1000u + 100u);
    }
}

// A reply that comes too late may hold a PIN code read back: the bytes
// drained before the next command do not stay in the drain's buffer.
TEST_P(Exchange, LateBytesDrainedDoNotStayInTheDrainBuffer)
{
    Fixture f(GetParam());
    f.printer.replies[READ_A] = {{700, {0x06, 'Q', 'z', '9', '3', 'K', 'w'}}};
    f.printer.replies[READ_B] = {{20, {0x1E}}};
    unsigned char reply[7] = {};
    ASSERT_EQ(1, f.send(READ_A));
    EXPECT_EQ(0, line_take(f.line, reply, sizeof reply, 500));
    f.printer.watch_wipes = true;
    ASSERT_EQ(1, f.send(READ_B));
    f.printer.watch_wipes = false;
    EXPECT_EQ(f.printer.watched_bytes, 7u);
    EXPECT_EQ(f.printer.left_unwiped, 0);
    unsigned char b = 0;
    ASSERT_EQ(1, line_take(f.line, &b, 1, 500));
    EXPECT_EQ(0x1E, b);
}

// Without a failure nothing is drained: the next command goes at once.
TEST_P(Exchange, InStepTheNextCommandGoesAtOnce)
{
    Fixture f(GetParam());
    f.printer.replies[READ_A] = {{30, {0x3C}}};
    unsigned char a = 0;
    ASSERT_EQ(1, f.send(READ_A));
    ASSERT_EQ(1, line_take(f.line, &a, 1, 500));
    const std::uint32_t before = f.clock.t;
    ASSERT_EQ(1, f.send(READ_B));
    EXPECT_EQ(before, f.clock.t);
}

// A byte that came after a reply was taken whole (its tail a moment late,
// or an echo of a command that has no reply) is waiting when the next
// command whose reply is read goes out: it is drained first, never taken
// for that reply.
TEST_P(Exchange, ByteWaitingBeforeAnAskedCommandIsNotItsReply)
{
    Fixture f(GetParam());
    f.printer.replies[READ_A] = {{5, {0x3C}}, {60, {0x77}}};
    f.printer.replies[READ_B] = {{20, {0x1E}}};
    unsigned char a = 0;
    ASSERT_EQ(1, f.send(READ_A));
    ASSERT_EQ(1, line_take(f.line, &a, 1, 500));
    EXPECT_EQ(0x3C, a);
    f.clock.wait(100);
    ASSERT_EQ(1, line_ask(f.line, READ_B.data(), static_cast<std::uint32_t>(READ_B.size()), 500));
    unsigned char b = 0;
    ASSERT_EQ(1, line_take(f.line, &b, 1, 500));
    EXPECT_EQ(0x1E, b);
}

// A reply in pieces within its budget is whole; one that stays short is a
// failed read at its deadline, and one with more bytes than asked for (or a
// stray byte before it) fails as soon as they are there.
TEST_P(Exchange, ReplyIsTakenOnlyWhole)
{
    const struct {
        const char *what;
        std::vector<Piece> reply;
        int result;
    } cases[] = {
        {"six bytes at once", {{5, {0, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}}}, 1},
        {"six bytes in three pieces", {{5, {0}}, {200, {0x1B, 0x2C}}, {480, {0x3D, 0x4E, 0x5F}}}, 1},
        {"three of six", {{5, {0, 0x1B, 0x2C}}}, 0},
        {"the last one late", {{5, {0, 0x1B, 0x2C, 0x3D, 0x4E}}, {600, {0x5F}}}, 0},
        {"one byte more", {{5, {0, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0x77}}}, 0},
        {"a stray byte first", {{5, {0x3F, 0, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}}}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(GetParam());
        f.printer.replies[READ_A] = c.reply;
        unsigned char reply[6] = {};
        ASSERT_EQ(1, f.send(READ_A));
        const std::uint32_t start = f.clock.t;
        EXPECT_EQ(c.result, line_take(f.line, reply, 6, 500));
        EXPECT_LE(f.clock.t - start, 500u);
        EXPECT_EQ(c.result == 0, f.line.out_of_step);
        if (c.result) {
            EXPECT_EQ((Bytes{0, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}), Bytes(reply, reply + 6));
        }
    }
}

// A transport that claims more than was asked for has said nothing true
// about the buffer: the read fails at once, the status request too.
TEST_P(Exchange, CountBeyondWhatWasAskedIsAFailedRead)
{
    Fixture f(GetParam());
    f.printer.replies[READ_A] = {{5, {0x3C}}};
    f.printer.overcount = 1;
    unsigned char a = 0;
    ASSERT_EQ(1, f.send(READ_A));
    EXPECT_EQ(0, line_take(f.line, &a, 1, 500));
    EXPECT_TRUE(f.line.out_of_step);

    Fixture g(GetParam());
    Bytes block = {0x80, 0x20, 0x42, 0x18, 0x03};
    block.resize(32, 0xA5);
    g.printer.replies[{0x1B, 0x69, 0x53}] = {{5, block}};
    g.printer.overcount = 40;
    unsigned char status[STATUS_REPLY_SIZE] = {};
    EXPECT_EQ(0, line_request_status(g.line, GetParam(), status, 2000));
    EXPECT_FALSE(g.line.status_answered);
}

// A printer that never stops talking is given up: nothing more is sent.
TEST_P(Exchange, LineThatNeverFallsQuietIsGivenUp)
{
    Fixture f(GetParam());
    unsigned char a = 0;
    ASSERT_EQ(1, f.send(READ_A));
    EXPECT_EQ(0, line_take(f.line, &a, 1, 500));
    f.printer.babble_every_ms = 40;
    const std::uint32_t before = f.clock.t;
    EXPECT_EQ(0, f.send(READ_B));
    EXPECT_TRUE(f.line.lost);
    EXPECT_LE(f.clock.t - before, static_cast<std::uint32_t>(RESYNC_MAX_MS) + 100u);
    EXPECT_EQ(0, f.send(READ_B));
    EXPECT_EQ(1u, f.printer.sent.size());
}

// A port whose calls fail at once is asked again only after a pause: a read
// neither spins until its deadline nor gives up before it, and a port that
// recovers in time still gives its reply.
TEST_P(Exchange, FailedCallsArePausedBetween)
{
    Fixture f(GetParam());
    f.printer.replies[READ_A] = {{0, {0x3C}}};
    unsigned char a = 0;
    ASSERT_EQ(1, f.send(READ_A));
    f.printer.failing_reads = 5;
    EXPECT_EQ(1, line_take(f.line, &a, 1, 500));
    EXPECT_EQ(0x3C, a);

    Fixture g(GetParam());
    g.printer.failing_reads = -1;
    ASSERT_EQ(1, g.send(READ_A));
    std::uint32_t before = g.clock.t;
    EXPECT_EQ(0, line_take(g.line, &a, 1, 500));
    EXPECT_GE(g.clock.t - before, 500u);
    EXPECT_LE(g.printer.read_calls, 500 / FAILED_READ_PAUSE_MS + 1);

    // The drain after that failure and a status request wait the same way.
    g.printer.read_calls = 0;
    before = g.clock.t;
    unsigned char status[STATUS_REPLY_SIZE];
    EXPECT_EQ(0, line_request_status(g.line, GetParam(), status, 2000));
    EXPECT_GE(g.clock.t - before, 2000u);
    EXPECT_LE(g.printer.read_calls, (RESYNC_QUIET_MS + 2000) / FAILED_READ_PAUSE_MS + 2);
}

INSTANTIATE_TEST_SUITE_P(Serial, Exchange, ::testing::Values(true));
INSTANTIATE_TEST_SUITE_P(Usb, Exchange, ::testing::Values(false));

const Bytes VERSION_QUERY = {0x55, 0x0E, 0x01};
const Bytes GATE_QUERY = {0x55, 0x0E, 0x00};

Bytes padded(Bytes head)
{
    head.resize(32, 0);
    return head;
}

// The version reply is taken whole, however it is cut, so that the gate's
// reply is the gate's own; one that stays short is no version.
TEST(Firmware, VersionReplyIsTakenWholeBeforeTheGate)
{
    const Bytes version = padded({'1', '0', '5'});
    const struct {
        const char *what;
        std::vector<Piece> version;
        int verdict;
        std::size_t commands;
    } cases[] = {
        {"at once", {{10, version}}, FIRMWARE_GO, 2},
        {"digits, then the rest", {{10, Bytes(version.begin(), version.begin() + 1)},
                                   {150, Bytes(version.begin() + 1, version.begin() + 5)},
                                   {400, Bytes(version.begin() + 5, version.end())}},
         FIRMWARE_GO, 2},
        {"digits only", {{10, Bytes(version.begin(), version.begin() + 3)}}, FIRMWARE_ASK, 1},
        {"the rest after its budget", {{10, Bytes(version.begin(), version.begin() + 5)},
                                       {3200, Bytes(version.begin() + 5, version.end())}},
         FIRMWARE_ASK, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(false);
        f.printer.replies[VERSION_QUERY] = c.version;
        f.printer.replies[GATE_QUERY] = {{10, padded({0x01})}};
        EXPECT_EQ(c.verdict, line_firmware_check(f.line, 2000));
        EXPECT_EQ(c.commands, f.printer.sent.size());
    }
}

// A gate reply that stays short refuses the change; a whole one says.
TEST(Firmware, GateIsReadFromAWholeReplyOnly)
{
    const struct {
        const char *what;
        std::vector<Piece> gate;
        int verdict;
    } cases[] = {
        {"open", {{10, padded({0x01})}}, FIRMWARE_GO},
        {"shut", {{10, padded({0x00})}}, FIRMWARE_REFUSED},
        {"open, but one byte only", {{10, {0x01}}}, FIRMWARE_REFUSED},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(false);
        f.printer.replies[VERSION_QUERY] = {{10, padded({'1', '0', '2'})}};
        f.printer.replies[GATE_QUERY] = c.gate;
        EXPECT_EQ(c.verdict, line_firmware_check(f.line, 2000));
    }
}

}  // namespace
