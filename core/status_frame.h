// Byte-level side of the status exchange: finding the 32-byte status block
// in whatever the port delivers, the serial time budget and the firmware
// version digits. No handles here, so the tests can feed it bytes.
#ifndef VX318UT_CORE_STATUS_FRAME_H
#define VX318UT_CORE_STATUS_FRAME_H

#include <cstdint>
#include <cstring>

enum { STATUS_REPLY_SIZE = 32, STATUS_WORK_SIZE = 260 };

struct StatusFrame {
    unsigned char buf[STATUS_WORK_SIZE];
    std::uint32_t count;
    std::uint32_t wanted;
    int found;
};

// 0 when wanted does not fit the work buffer.
int status_frame_start(StatusFrame *f, std::uint32_t wanted);

// Where the next transfer puts its bytes, and how many it may ask for: never
// more than the frame still lacks, so nothing after it is consumed.
unsigned char *status_frame_tail(StatusFrame *f);
std::uint32_t status_frame_room(const StatusFrame *f);

// Takes in the delivered bytes a transfer has just put at the tail. Returns
// 1 once the whole frame is in the buffer, starting at offset 0.
int status_frame_take(StatusFrame *f, std::uint32_t delivered);

// transfer(dst, want, &delivered) returns nonzero when bytes may have been
// delivered; clock() gives milliseconds.
template <class Transfer, class Clock>
int gather_status_reply(Transfer transfer, Clock clock, unsigned char *dst, std::uint32_t wanted,
                        std::uint32_t *count, std::uint32_t budget_ms)
{
    StatusFrame f;
    if (!status_frame_start(&f, wanted)) {
        *count = 0;
        return 0;
    }
    const std::uint32_t start = clock();
    while (static_cast<std::uint32_t>(clock() - start) < budget_ms) {
        std::uint32_t delivered = 0;
        if (transfer(status_frame_tail(&f), status_frame_room(&f), &delivered) && delivered > 0
            && status_frame_take(&f, delivered))
            break;
    }
    *count = f.count;
    std::memcpy(dst, f.buf, f.count);
    return f.count == wanted;
}

// Milliseconds allowed for a serial status request and its reply together.
std::uint32_t serial_status_budget(std::uint32_t baud);

// The version in the first three of COUNT reply bytes: three ASCII digits,
// hundreds first. 0 with *version untouched when they are anything else.
int firmware_version_from_reply(const unsigned char *reply, std::uint32_t count, std::uint32_t *version);

// 1 when reply bytes 3 and 4 carry the low 16 bits of model_code.
int check_model(const unsigned char reply[STATUS_REPLY_SIZE], std::uint32_t model_code);

#endif
