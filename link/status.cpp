#include <string.h>

#include "link/link.h"
#include "protocol/commands.h"
#include "protocol/status_frame.h"

// Older firmware may not apply a change safely without the user's word.
static const DWORD FIRST_CHECKED_VERSION = 102;
// What a printer that gives no three-digit version is taken to run.
static const DWORD UNANSWERED_VERSION = 100;
// Reads that empty the line before a USB status request: each ends soon
// when nothing comes, and a printer that never stops talking cannot hold
// the request back for more than this many.
static const DWORD DRAIN_READ_MS = 50;
static const int DRAIN_READS_MAX = 16;

static DWORD tick_clock()
{
    return GetTickCount();
}

// What is left of budget_ms since start; nothing once it is spent, so that a
// late clock never turns into a budget of 49 days.
static DWORD time_left(DWORD start, DWORD budget_ms)
{
    const DWORD spent = GetTickCount() - start;
    return spent < budget_ms ? budget_ms - spent : 0;
}

int read_status_reply_serial(HANDLE h, unsigned char *dst, DWORD wanted, DWORD *count, DWORD budget_ms)
{
    std::uint32_t gathered = 0;
    const int ok = gather_status_reply(
        [h](unsigned char *p, std::uint32_t want, std::uint32_t *delivered) {
            DWORD n = 0;
            const int read = ReadFile(h, p, want, &n, NULL) != 0;
            *delivered = n;
            return read;
        },
        tick_clock, dst, wanted, &gathered, budget_ms);
    *count = gathered;
    return ok;
}

int read_status_reply_usb(const char *port_name, unsigned char *dst, DWORD wanted, DWORD *count,
                          DWORD budget_ms)
{
    // Each call may wait the whole budget: the library gives back whatever
    // it has when bytes stop coming, and the deadline here still ends the loop.
    std::uint32_t gathered = 0;
    const int ok = gather_status_reply(
        [port_name, budget_ms](unsigned char *p, std::uint32_t want, std::uint32_t *delivered) {
            DWORD n = 0;
            const int read = portlib_read(port_name, p, want, &n, budget_ms);
            *delivered = n;
            return read;
        },
        tick_clock, dst, wanted, &gathered, budget_ms);
    *count = gathered;
    return ok;
}

int request_status_serial(HANDLE h, DWORD baud, unsigned char out[STATUS_REPLY_SIZE])
{
    DWORD errors = 0;
    DCB dcb;
    memset(&dcb, 0, sizeof dcb);
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(h, &dcb) || !serial_line_settings(baud, &dcb)) {
        ClearCommError(h, &errors, NULL);
        return 0;
    }
    SetCommState(h, &dcb);

    const DWORD budget = serial_status_budget(baud);
    PurgeComm(h, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);

    const DWORD start = GetTickCount();
    DWORD moved = 0;
    if (!timed_write(h, CMD_STATUS_REQUEST, sizeof CMD_STATUS_REQUEST, &moved, budget))
        return 0;

    unsigned char reply[64];
    memset(reply, 0, sizeof reply);
    DWORD count = 0;
    if (!read_status_reply_serial(h, reply, STATUS_REPLY_SIZE, &count, time_left(start, budget)))
        return 0;
    memcpy(out, reply, STATUS_REPLY_SIZE);
    return 1;
}

// A reply that came after its reader had given up (a printer slow to wake,
// say) still waits in the port library, and the next reader would take it
// for its own answer and every reply after it would be one behind.
static void drain_usb(const char *port_name)
{
    unsigned char junk[STATUS_WORK_SIZE];
    DWORD count = 0;
    for (int i = 0; i < DRAIN_READS_MAX; i++) {
        if (!portlib_read(port_name, junk, sizeof junk, &count, DRAIN_READ_MS) || count == 0)
            return;
    }
}

int request_status_usb(const char *port_name, unsigned char out[STATUS_REPLY_SIZE], DWORD budget_ms)
{
    drain_usb(port_name);
    const DWORD start = GetTickCount();
    if (!portlib_write(port_name, CMD_STATUS_REQUEST, sizeof CMD_STATUS_REQUEST, budget_ms))
        return 0;

    unsigned char reply[64];
    memset(reply, 0, sizeof reply);
    DWORD count = 0;
    if (!read_status_reply_usb(port_name, reply, STATUS_REPLY_SIZE, &count, time_left(start, budget_ms)))
        return 0;
    memcpy(out, reply, STATUS_REPLY_SIZE);
    return 1;
}

int query_firmware_version(const char *port_name, DWORD *version, DWORD timeout_ms)
{
    if (!portlib_write(port_name, CMD_FIRMWARE_VERSION, sizeof CMD_FIRMWARE_VERSION, timeout_ms))
        return 0;
    // The digits may come in pieces; what has not brought all three by the
    // deadline is no version.
    const DWORD start = GetTickCount();
    unsigned char reply[32];
    memset(reply, 0, sizeof reply);
    DWORD count = 0;
    while (count < 3 && GetTickCount() - start < timeout_ms) {
        DWORD delivered = 0;
        if (portlib_read(port_name, reply + count, sizeof reply - count, &delivered,
                         time_left(start, timeout_ms)))
            count += delivered;
    }
    std::uint32_t digits = 0;
    *version = firmware_version_from_reply(reply, count, &digits) ? digits : UNANSWERED_VERSION;
    return 1;
}

int query_apply_gate(const char *port_name, DWORD *flag, DWORD timeout_ms)
{
    if (!portlib_write(port_name, CMD_APPLY_GATE, sizeof CMD_APPLY_GATE, timeout_ms))
        return 0;
    unsigned char reply[32];
    memset(reply, 0, sizeof reply);
    DWORD count = 0;
    if (!portlib_read(port_name, reply, sizeof reply, &count, timeout_ms))
        return 0;
    *flag = reply[0] != 0;
    return 1;
}

int firmware_check(const char *port_name, DWORD gate_timeout_ms)
{
    DWORD version = 0;
    if (!query_firmware_version(port_name, &version, 3000) || version < FIRST_CHECKED_VERSION)
        return FIRMWARE_ASK;
    DWORD flag = 0;
    if (!query_apply_gate(port_name, &flag, gate_timeout_ms))
        return FIRMWARE_REFUSED;
    return flag ? FIRMWARE_GO : FIRMWARE_REFUSED;
}
