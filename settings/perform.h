// A change of one printer setting, run on the calling thread for whoever
// shows it: the progress dialog's worker or the console.
#ifndef VX318UT_SETTINGS_PERFORM_H
#define VX318UT_SETTINGS_PERFORM_H

#include <windows.h>

#include "session/setting_id.h"

// The window's names for the changes, by their settings' ids.
enum Change {
    CHANGE_POWEROFF = SETTING_POWEROFF,
    CHANGE_CMDSYS = SETTING_CMDSYS,
    CHANGE_AUTOSLEEP = SETTING_AUTOSLEEP,
    CHANGE_AUTOSLEEP_OFF = SETTING_AUTOSLEEP_OFF,
    CHANGE_POWERSAVE = SETTING_POWERSAVE,
    CHANGE_DEVNAME = SETTING_DEVNAME,
    CHANGE_PINCODE = SETTING_PIN,
    CHANGE_DEVICEFIND = SETTING_DEVICEFIND,
    CHANGE_COUNT = CHANGEABLE_COUNT
};

struct ChangeOutcome {
    WPARAM code;    // WORKER_FAILED, WORKER_STOPPED, WORKER_DONE or WORKER_DONE_SERIAL
    UINT text_id;   // the message to report; 0 for none
    DWORD error;    // the system error code of the step that ended the change
    bool unsaved;   // failed after its set command went out: the printer may hold the value uncommitted
};

// What a change tells and asks whoever runs it, on the thread that runs it.
class ChangeObserver {
public:
    virtual void progress(int percent) = 0;
    // The firmware question (string id); true to go on with the change.
    virtual bool ask(UINT text_id) = 0;

protected:
    ~ChangeObserver() = default;
};

// Runs the change with the pending value already in g_app over the queue's
// transport: PORT_USB, PORT_ALIAS_COM or PORT_COM, whose port the caller has
// switched. Writes the current value after a read-back that matches; marks
// nothing unknown.
ChangeOutcome perform_change(Change change, ChangeObserver &observer);

// After a failed change: the setting's current value is not known.
void mark_change_unknown(Change change);

#endif
