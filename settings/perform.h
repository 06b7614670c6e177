// A change of one printer setting, run on the calling thread for whoever
// shows it: the progress dialog's worker or the console.
#ifndef VX318UT_SETTINGS_PERFORM_H
#define VX318UT_SETTINGS_PERFORM_H

#include <windows.h>

#include "device/operations.h"

enum Change {
    CHANGE_POWEROFF,
    CHANGE_CMDSYS,
    CHANGE_AUTOSLEEP,
    CHANGE_AUTOSLEEP_OFF,
    CHANGE_POWERSAVE,
    CHANGE_DEVNAME,
    CHANGE_PINCODE,
    CHANGE_DEVICEFIND,
    CHANGE_COUNT
};

struct ChangeOutcome {
    WPARAM code;    // WORKER_FAILED, WORKER_STOPPED, WORKER_DONE or WORKER_DONE_SERIAL
    UINT text_id;   // the message to report; 0 for none
    DWORD error;    // the system error code of the step that ended the change
    bool unsaved;   // failed after its set command went out: the printer may hold the value uncommitted
};

// Runs the change with the pending value already in g_app over the queue's
// transport: PORT_USB, PORT_ALIAS_COM or PORT_COM, whose port the caller has
// switched. Writes the current value after a read-back that matches; marks
// nothing unknown.
ChangeOutcome perform_change(Change change, ChangeObserver &observer);

// After a failed change: the setting's current value is not known.
void mark_change_unknown(Change change);

#endif
