// The changes of printer settings: each runs on a worker thread under its own
// modal progress dialog.
#ifndef VX318UT_WINDOW_PROGRESS_H
#define VX318UT_WINDOW_PROGRESS_H

#include <windows.h>

#include "session/session.h"

// Runs the request's change on the queue's printer under its progress
// dialog over page. What the change learnt goes into result, which says
// OUTCOME_FAILED also when the dialog could not start its worker or open; a
// change that the firmware check refused shows the AUTOSLEEP value its
// worker read again through refusals (as SETTING_AUTOSLEEP, FILL_REREAD).
// Gives 0 (failed), IDOK (done), IDCANCEL (done on a serial port) or
// RESULT_STOPPED, also when a dialog that started no worker was closed and
// when another run held the printer, which the dialog said.
INT_PTR run_change_dialog(HWND page, const ChangeRequest &request, SessionView &refusals, ChangeResult &result);

// Runs "INIT", the factory reset's progress dialog, over the main window on
// a port kind that reaches the printer; the serial reset's re-read, and the
// AUTOSLEEP value read again after a refusal, show through reread. Gives 0
// (failed), IDOK (done over USB), IDCANCEL (done on a serial port) or
// RESULT_STOPPED.
INT_PTR run_reset_dialog(HWND main_window, SessionView &reread);

#endif
