#include "core/line.h"

#include "core/commands.h"

namespace {

// What is left of budget_ms since start; nothing once it is spent.
std::uint32_t time_left(Clock &clock, std::uint32_t start, std::uint32_t budget_ms)
{
    const std::uint32_t spent = clock.now() - start;
    return spent < budget_ms ? budget_ms - spent : 0;
}

int failed(Line &line)
{
    line.out_of_step = true;
    return 0;
}

// A call that fails at once has waited for nothing: asked again at once,
// it would spin until the deadline.
void pause_after_failed_read(Clock &clock, std::uint32_t left)
{
    const std::uint32_t pause = FAILED_READ_PAUSE_MS;
    clock.wait(left < pause ? left : pause);
}

// Exactly len bytes within timeout_ms.
int take_exact(Line &line, unsigned char *dst, std::uint32_t len, std::uint32_t timeout_ms)
{
    Clock &clock = *line.clock;
    const std::uint32_t start = clock.now();
    std::uint32_t done = 0;
    while (done < len) {
        const std::uint32_t left = time_left(clock, start, timeout_ms);
        if (left == 0)
            return failed(line);
        std::uint32_t n = 0;
        // A failed call is as good as an empty one: the port may recover
        // before the deadline.
        if (!line.transport->read(dst + done, len - done, left, &n)) {
            pause_after_failed_read(clock, left);
            continue;
        }
        if (n > len - done)
            return failed(line);
        done += n;
    }
    return 1;
}

}  // namespace

Line line_on(LinkTransport &transport, Clock &clock)
{
    const Line line = {&transport, &clock, false, false, false, STATUS_UNSENT, 0};
    return line;
}

int line_resync(Line &line)
{
    Clock &clock = *line.clock;
    line.transport->discard();
    unsigned char junk[STATUS_WORK_SIZE];
    const std::uint32_t start = clock.now();
    std::uint32_t quiet_since = start;
    for (;;) {
        const std::uint32_t quiet = time_left(clock, quiet_since, RESYNC_QUIET_MS);
        if (quiet == 0)
            break;
        if (time_left(clock, start, RESYNC_MAX_MS) == 0) {
            line.lost = true;
            return 0;
        }
        std::uint32_t n = 0;
        if (!line.transport->read(junk, sizeof junk, quiet, &n)) {
            pause_after_failed_read(clock, quiet);
        } else if (n > 0) {
            // A late reply may be a PIN code read back.
            wipe(junk, sizeof junk);
            quiet_since = clock.now();
        }
    }
    line.out_of_step = false;
    return 1;
}

int line_send(Line &line, const unsigned char *bytes, std::uint32_t len, std::uint32_t timeout_ms)
{
    if (line.lost || (line.out_of_step && !line_resync(line)))
        return 0;
    // A command cut short may still make the printer answer something.
    if (!line.transport->write(bytes, len, timeout_ms))
        return failed(line);
    return 1;
}

int line_ask(Line &line, const unsigned char *bytes, std::uint32_t len, std::uint32_t timeout_ms)
{
    if (!line.lost && !line.out_of_step)
        line_reply_ends(line);
    return line_send(line, bytes, len, timeout_ms);
}

int line_take_head(Line &line, unsigned char *dst, std::uint32_t len, std::uint32_t timeout_ms)
{
    return take_exact(line, dst, len, timeout_ms);
}

int line_reply_ends(Line &line)
{
    unsigned char extra = 0;
    std::uint32_t n = 0;
    if (line.transport->read(&extra, 1, 0, &n) && n > 0)
        return failed(line);
    return 1;
}

int line_take(Line &line, unsigned char *dst, std::uint32_t len, std::uint32_t timeout_ms)
{
    return take_exact(line, dst, len, timeout_ms) && line_reply_ends(line);
}

int line_request_status(Line &line, bool purge, unsigned char out[STATUS_REPLY_SIZE], std::uint32_t budget_ms)
{
    line.status_answered = false;
    line.status_heard = STATUS_UNSENT;
    if (line.lost || (line.out_of_step && !line_resync(line)))
        return 0;
    if (purge)
        line.transport->discard();
    Clock &clock = *line.clock;
    const std::uint32_t start = clock.now();
    if (!line_send(line, CMD_STATUS_REQUEST, sizeof CMD_STATUS_REQUEST, budget_ms))
        return 0;
    line.status_heard = STATUS_SILENT;
    line.status_sent_at = start;
    StatusFrame frame;
    status_frame_start(&frame, STATUS_REPLY_SIZE);
    for (;;) {
        const std::uint32_t left = time_left(clock, start, budget_ms);
        if (left == 0)
            return failed(line);
        std::uint32_t n = 0;
        if (!line.transport->read(status_frame_tail(&frame), status_frame_room(&frame), left, &n)) {
            pause_after_failed_read(clock, left);
            continue;
        }
        if (n == 0)
            continue;
        line.status_heard = STATUS_HEARD;
        if (n > status_frame_room(&frame))
            return failed(line);
        if (status_frame_take(&frame, n))
            break;
    }
    if (!line_reply_ends(line))
        return 0;
    for (int i = 0; i < STATUS_REPLY_SIZE; ++i)
        out[i] = frame.buf[i];
    line.status_answered = true;
    return 1;
}

int line_status_heard_within(Line &line, std::uint32_t budget_ms)
{
    if (line.status_heard != STATUS_SILENT)
        return line.status_heard == STATUS_HEARD;
    Clock &clock = *line.clock;
    unsigned char late[STATUS_WORK_SIZE];
    for (;;) {
        const std::uint32_t left = time_left(clock, line.status_sent_at, budget_ms);
        if (left == 0)
            return 0;
        std::uint32_t n = 0;
        if (!line.transport->read(late, sizeof late, left, &n)) {
            pause_after_failed_read(clock, left);
        } else if (n > 0) {
            line.status_heard = STATUS_HEARD;
            return 1;
        }
    }
}
