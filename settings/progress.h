// The changes of printer settings: each runs on a worker thread under its own
// modal progress dialog.
#ifndef VX318UT_SETTINGS_PROGRESS_H
#define VX318UT_SETTINGS_PROGRESS_H

#include <windows.h>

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

// Runs the change's progress dialog over page with the pending value already
// in g_app. Gives 0 (failed), IDOK (done), IDCANCEL (done on a serial port)
// or RESULT_STOPPED, also when a dialog that started no worker was closed.
INT_PTR run_change(HWND page, Change change);

#endif
