/*
 * Gathers a status reply that may come in pieces with stray bytes ahead of it. After
 * status_frame_start, each transfer writes at the tail, asks for no more than the room, and
 * reports its bytes to status_frame_take.
 */
#include "link/status_frame.h"
#include "link/link.h"

static const unsigned char FRAME_MARK[3] = {0x80, 0x20, 0x42};

int status_frame_start(StatusFrame *f, DWORD wanted)
{
    memset(f->buf, 0, sizeof f->buf);
    f->count = 0;
    f->wanted = wanted;
    f->found = 0;
    return wanted <= STATUS_WORK_SIZE;
}

unsigned char *status_frame_tail(StatusFrame *f)
{
    return f->buf + f->count;
}

DWORD status_frame_room(const StatusFrame *f)
{
    return f->wanted - f->count;
}

int status_frame_take(StatusFrame *f, DWORD delivered)
{
    f->count += delivered;
    // Once the mark is found the search is over, so the same three bytes later in the frame cannot
    // shift it.
    if (f->found || f->count < 3)
        return f->found && f->count >= f->wanted;

    DWORD i = 0;
    while (i + 3 <= f->count && memcmp(f->buf + i, FRAME_MARK, 3) != 0)
        i++;
    if (i + 3 <= f->count)
        f->found = 1;
    else
        i = f->count - 2;  // they may be the start of a mark split over two reads
    // With 10 bytes held and the mark at offset 4, 6 bytes move to the front and the room grows by
    // 4.
    if (i > 0) {
        memmove(f->buf, f->buf + i, f->count - i);
        f->count -= i;
    }
    return f->found && f->count >= f->wanted;
}

DWORD serial_status_budget(DWORD baud)
{
    const DWORD floor_ms = 500;
    if (baud == 0)
        return floor_ms;
    // Integer steps: 300 baud gives 1166, then 1749 ms; 9600 baud gives 36, then 54, raised to
    // 500.
    const DWORD t = 350000 / baud * 3 / 2;
    return t < floor_ms ? floor_ms : t;
}

int firmware_version_from_reply(const unsigned char *reply, DWORD count, DWORD *version)
{
    if (count < 3)
        return 0;
    DWORD value = 0;
    for (DWORD i = 0; i < 3; i++) {
        if (reply[i] < '0' || reply[i] > '9')
            return 0;
        value = 10 * value + (DWORD)(reply[i] - '0');
    }
    *version = value;
    return 1;
}

int check_model(const unsigned char reply[STATUS_REPLY_SIZE], DWORD model_code)
{
    return reply[3] == (model_code & 0xFF) && reply[4] == ((model_code >> 8) & 0xFF);
}
