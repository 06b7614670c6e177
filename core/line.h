// One operation's exchanges with the printer over a transport. A reply is
// taken only when it is whole and in step: fewer bytes than asked by the
// deadline, or a transport that says it gave more than asked, is a failed
// read, and the bytes that may still come for it are discarded before the
// next command goes out.
#ifndef VX318UT_CORE_LINE_H
#define VX318UT_CORE_LINE_H

#include <cstdint>

#include "core/status_frame.h"
#include "core/transport.h"

// After a failed exchange, bytes that come within this long of the last
// one still belong to it; the line is in step again once it has been quiet
// for that long. A printer that keeps talking for RESYNC_MAX_MS is given up.
enum { RESYNC_QUIET_MS = 500, RESYNC_MAX_MS = 3000 };

// How long a read waits after a transport call that failed before asking
// again.
enum { FAILED_READ_PAUSE_MS = 10 };

// Whether the printer said anything at all for the last status request:
// a reply cut short or late still shows that a printer is there.
enum StatusHeard {
    STATUS_UNSENT,  // the request did not go out
    STATUS_SILENT,  // it went out and nothing has come for it
    STATUS_HEARD,
};

struct Line {
    LinkTransport *transport;
    Clock *clock;
    bool out_of_step;     // a reply was not taken whole
    bool lost;            // it never fell quiet again: the operation sends nothing more
    bool status_answered; // the last status request brought its block
    StatusHeard status_heard;
    std::uint32_t status_sent_at;  // when it went out
};

Line line_on(LinkTransport &transport, Clock &clock);

// Sends a command, first discarding what a failed exchange left behind.
// 1 when all of it went within timeout_ms; 0 on a lost line.
int line_send(Line &line, const unsigned char *bytes, std::uint32_t len, std::uint32_t timeout_ms);

// Sends a command whose reply is read next. A byte waiting already came
// after the last reply was taken, or for a command that has none, and
// would be taken for this reply: the line is drained first.
int line_ask(Line &line, const unsigned char *bytes, std::uint32_t len, std::uint32_t timeout_ms);

// A whole reply: exactly len bytes within timeout_ms, with nothing after
// them, or 0 with the line out of step. dst may hold some of the bytes
// after a failure; callers never use them.
int line_take(Line &line, unsigned char *dst, std::uint32_t len, std::uint32_t timeout_ms);

// The head of a reply whose length it tells (a text's length byte): as
// line_take, but more may follow.
int line_take_head(Line &line, unsigned char *dst, std::uint32_t len, std::uint32_t timeout_ms);

// Whether a reply has ended: a byte waiting already after it means a stray
// byte came before it, or the printer said more than was asked; then 0,
// with the line out of step.
int line_reply_ends(Line &line);

// Drops what is waiting and whatever comes until the line has been quiet
// for RESYNC_QUIET_MS. 0, with the line lost, when it never falls quiet.
int line_resync(Line &line);

// The status request: the command, then the 32 bytes from the frame mark
// on, both within budget_ms. serial purges the line first, as a fresh
// serial connection expects. Bytes before the mark are dropped.
int line_request_status(Line &line, bool purge, unsigned char out[STATUS_REPLY_SIZE], std::uint32_t budget_ms);

// Whether anything came for the last status request within budget_ms of
// its going out, waiting as need be past the request's own budget, which
// may have been shorter. What comes is dropped; the line stays out of step
// for the drain before the next command.
int line_status_heard_within(Line &line, std::uint32_t budget_ms);

#endif
