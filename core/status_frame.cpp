#include "core/status_frame.h"

static const unsigned char FRAME_MARK[3] = {0x80, 0x20, 0x42};

int status_frame_start(StatusFrame *f, std::uint32_t wanted)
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

std::uint32_t status_frame_room(const StatusFrame *f)
{
    return f->wanted - f->count;
}

int status_frame_take(StatusFrame *f, std::uint32_t delivered)
{
    f->count += delivered;
    if (f->found || f->count < 3)
        return f->found && f->count >= f->wanted;

    std::uint32_t i = 0;
    while (i + 3 <= f->count && memcmp(f->buf + i, FRAME_MARK, 3) != 0)
        i++;
    if (i + 3 <= f->count)
        f->found = 1;
    else
        i = f->count - 2;  // they may be the start of a mark split over two reads
    if (i > 0) {
        memmove(f->buf, f->buf + i, f->count - i);
        f->count -= i;
    }
    return f->found && f->count >= f->wanted;
}

std::uint32_t serial_status_budget(std::uint32_t baud)
{
    const std::uint32_t floor_ms = 500;
    if (baud == 0)
        return floor_ms;
    const std::uint32_t t = 350000 / baud * 3 / 2;
    return t < floor_ms ? floor_ms : t;
}

int firmware_version_from_reply(const unsigned char *reply, std::uint32_t count, std::uint32_t *version)
{
    if (count < 3)
        return 0;
    std::uint32_t value = 0;
    for (std::uint32_t i = 0; i < 3; i++) {
        if (reply[i] < '0' || reply[i] > '9')
            return 0;
        value = 10 * value + (std::uint32_t)(reply[i] - '0');
    }
    *version = value;
    return 1;
}

int check_model(const unsigned char reply[STATUS_REPLY_SIZE], std::uint32_t model_code)
{
    return reply[3] == (model_code & 0xFF) && reply[4] == ((model_code >> 8) & 0xFF);
}
