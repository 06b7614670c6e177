// Byte-level side of the status exchange: finding the 32-byte status block
// in whatever the port delivers, the serial time budget and the firmware
// version digits. No handles here, so the tests can feed it bytes.
#ifndef VX318UT_STATUS_FRAME_H
#define VX318UT_STATUS_FRAME_H

#include <windows.h>
#include <string.h>

enum { STATUS_WORK_SIZE = 260 };

struct StatusFrame {
    unsigned char buf[STATUS_WORK_SIZE];
    DWORD count;
    DWORD wanted;
    int found;
};

// 0 when wanted does not fit the work buffer.
int status_frame_start(StatusFrame *f, DWORD wanted);

// Where the next transfer puts its bytes, and how many it may ask for: never
// more than the frame still lacks, so nothing after it is consumed.
unsigned char *status_frame_tail(StatusFrame *f);
DWORD status_frame_room(const StatusFrame *f);

// Takes in the delivered bytes a transfer has just put at the tail. Returns
// 1 once the whole frame is in the buffer, starting at offset 0.
int status_frame_take(StatusFrame *f, DWORD delivered);

// transfer(dst, want, &delivered) returns nonzero when bytes may have been
// delivered; clock() gives milliseconds.
template <class Transfer, class Clock>
int gather_status_reply(Transfer transfer, Clock clock, unsigned char *dst, DWORD wanted,
                        DWORD *count, DWORD budget_ms)
{
    StatusFrame f;
    if (!status_frame_start(&f, wanted)) {
        *count = 0;
        return 0;
    }
    const DWORD start = clock();
    while (clock() - start < budget_ms) {
        DWORD delivered = 0;
        if (transfer(status_frame_tail(&f), status_frame_room(&f), &delivered) && delivered > 0
            && status_frame_take(&f, delivered))
            break;
    }
    *count = f.count;
    memcpy(dst, f.buf, f.count);
    return f.count == wanted;
}

// Milliseconds allowed for a serial status request and its reply together.
DWORD serial_status_budget(DWORD baud);

// The version in the first three of COUNT reply bytes: three ASCII digits,
// hundreds first. 0 with *version untouched when they are anything else.
int firmware_version_from_reply(const unsigned char *reply, DWORD count, DWORD *version);

#endif
