// What one row of the change table says, and the pieces a change's body is
// made of. Only the progress dialog and the bodies include this.
#ifndef VX318UT_SETTINGS_CHANGE_H
#define VX318UT_SETTINGS_CHANGE_H

#include <windows.h>

#include "protocol/commands.h"
#include "settings/reads.h"

// The connection a worker talks through: an open serial port, or the port
// library on the queue's port name when serial is INVALID_HANDLE_VALUE.
struct Transport {
    HANDLE serial;
};

bool is_serial(const Transport &t);
int transport_write(const Transport &t, const void *bytes, DWORD len);
int transport_read_byte(const Transport &t, const ByteRead &read, DWORD *dst);

// Pauses of a change, in milliseconds: after the set command, after the
// matching read-back, and before the last progress report (after the commit
// when there is one).
struct ChangeWaits {
    DWORD after_set;
    DWORD after_readback;
    DWORD at_end;
};

struct ChangeSpec;

// The part of a worker after the status request, model check, mode switch
// and (USB) firmware check. Gives 1, or 0 with the string id to report.
typedef int (*ChangeBody)(const ChangeSpec &change, HWND dialog, const Transport &t, UINT *error_id);

struct ChangeSpec {
    const char *template_name;
    int progress_bar;
    bool handles_all_codes;     // else only progress, failed and done
    void (*mark_unknown)(void); // on WORKER_FAILED; NULL marks nothing
    UINT error_set;
    UINT error_readback;        // also a commit that is not written
    UINT error_mismatch;
    ChangeBody body;
    Item item;
    const ByteRead *readback;
    DWORD *pending;
    DWORD *current;
    ChangeWaits serial_waits;
    ChangeWaits usb_waits;
    WPARAM serial_done;         // WORKER_DONE or WORKER_DONE_SERIAL
    bool firmware_check;        // USB only
    DWORD usb_status_budget_ms;
};

void post_progress(HWND dialog, int percent);

// Set, pause, read back and compare, store, pause, commit when the item
// takes one, pause.
int change_one_byte(const ChangeSpec &change, HWND dialog, const Transport &t, UINT *error_id);

#endif
