// The changes of printer settings: each runs on a worker thread under its own
// modal progress dialog.
#ifndef VX318UT_SETTINGS_PROGRESS_H
#define VX318UT_SETTINGS_PROGRESS_H

#include <windows.h>

#include "settings/fill.h"
#include "settings/perform.h"

// Runs the change's progress dialog over page with the pending value already
// in g_app; a change that the firmware check refused shows the AUTOSLEEP
// value its worker read again through refusals (as FILL_AUTOSLEEP,
// FILL_REREAD). Gives 0 (failed), IDOK (done), IDCANCEL (done on a serial
// port) or RESULT_STOPPED, also when a dialog that started no worker was
// closed and when another run held the printer, which the dialog said.
INT_PTR run_change_dialog(HWND page, Change change, const FillView &refusals);

// Runs "INIT", the factory reset's progress dialog, over the main window on
// a port kind that reaches the printer; the serial reset's re-read shows
// through reread. Gives 0 (failed), IDOK (done over USB), IDCANCEL (done
// on a serial port) or RESULT_STOPPED.
INT_PTR run_reset_dialog(HWND main_window, const FillView &reread);

#endif
