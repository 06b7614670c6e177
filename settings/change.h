// What one row of the change table says, and the pieces a change's body is
// made of. Only the change runner, the progress dialog and the bodies
// include this.
#ifndef VX318UT_SETTINGS_CHANGE_H
#define VX318UT_SETTINGS_CHANGE_H

#include <windows.h>

#include "link/link.h"
#include "protocol/commands.h"
#include "settings/perform.h"
#include "settings/reads.h"

// The connection a worker talks through: the line of an open serial port,
// or the port library's line on the queue's port name (serial NULL).
struct Wire {
    Line *serial;
};

bool is_serial(const Wire &t);
int transport_write(const Wire &t, const void *bytes, DWORD len);
int transport_read_byte(const Wire &t, const ByteRead &read, DWORD *dst);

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
typedef int (*ChangeBody)(const ChangeSpec &change, ChangeObserver &observer, const Wire &t, UINT *error_id);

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

// The row of a change.
const ChangeSpec &change_spec(Change change);

// The string that reports where serial_open stopped.
UINT serial_open_failure_id(SerialStep step);

// Gives 0 with id as the string to report.
int fail(UINT *error_id, UINT id);

// Writes a set command, reports percent and pauses after_set.
int send_set(const ChangeSpec &change, ChangeObserver &observer, const Wire &t, const unsigned char *command,
             DWORD len, int percent, UINT *error_id);

// Sends byte as the item's value (send_set), reads back and compares the
// decoded value with the pending one, and stores it as the current value.
int set_byte_and_confirm(const ChangeSpec &change, ChangeObserver &observer, const Wire &t, DWORD byte,
                         int percent, UINT *error_id);

// After the read-backs: reports percent, pauses, commits when the item takes
// one, pauses, reports 100.
int finish_change(const ChangeSpec &change, ChangeObserver &observer, const Wire &t, int percent, UINT *error_id);

// Bodies.

// The pending value itself is the byte to send: set, pause, read back and
// compare, store, pause, commit when the item takes one, pause.
int change_one_byte(const ChangeSpec &change, ChangeObserver &observer, const Wire &t, UINT *error_id);

// The power save mode and the discoverability flag share the item 0x08
// byte: a change of one reads the other first, so that it goes back
// unchanged, then goes on as change_one_byte.
int change_powersave(const ChangeSpec &change, ChangeObserver &observer, const Wire &t, UINT *error_id);
int change_find(const ChangeSpec &change, ChangeObserver &observer, const Wire &t, UINT *error_id);

// The device name: a text set command, read back and compared as text.
int change_devname(const ChangeSpec &change, ChangeObserver &observer, const Wire &t, UINT *error_id);

// The PIN state and, for state 0, the PIN code entered, under one commit.
int change_pin(const ChangeSpec &change, ChangeObserver &observer, const Wire &t, UINT *error_id);

#endif
