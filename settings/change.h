// What one row of the change table says: the progress dialog's side and the
// operation's. Only the change runner, the progress dialog and the reset
// include this.
#ifndef VX318UT_SETTINGS_CHANGE_H
#define VX318UT_SETTINGS_CHANGE_H

#include <windows.h>

#include "device/operations.h"
#include "link/link.h"
#include "settings/perform.h"

struct ChangeSpec {
    const char *template_name;
    int progress_bar;
    bool handles_all_codes;     // else only progress, failed and done
    void (*mark_unknown)(void); // on WORKER_FAILED; NULL marks nothing
    DeviceChange device;
    DWORD *pending;             // NULL for the texts
    DWORD *current;
};

// The row of a change.
const ChangeSpec &change_spec(Change change);

// The string that reports where serial_open stopped.
UINT serial_open_failure_id(SerialStep step);

// The messages every operation may end with.
extern const OperationIds OPERATION_IDS;

#endif
