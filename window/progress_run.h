// What one progress dialog runs: its record, kept by the dialog's runner,
// and the workers that run its change or the reset on the window's worker
// thread (window/worker_thread.h).
#ifndef VX318UT_WINDOW_PROGRESS_RUN_H
#define VX318UT_WINDOW_PROGRESS_RUN_H

#include <windows.h>

#include "session/session.h"
#include "win32/port_switch.h"
#include "window/change_table.h"

// A worker's messages to its dialog. WM_USER + 0 to 2 belong to the dialog
// manager; this one is clear of them. Its code is WORKER_PROGRESS with the
// percent, or the operation's Outcome as it ends.
const UINT WM_WORKER = WM_USER + 200;
const WPARAM WORKER_PROGRESS = 10;
static_assert(WORKER_PROGRESS != OUTCOME_FAILED && WORKER_PROGRESS != OUTCOME_STOPPED
                  && WORKER_PROGRESS != OUTCOME_DONE && WORKER_PROGRESS != OUTCOME_DONE_SERIAL,
              "progress is no outcome");

// One progress dialog's run: what it was asked, its worker, and what the
// worker leaves for the dialog. The runner keeps it on its stack for as long
// as the dialog is open, and hands it over as the dialog's creation
// parameter, which the dialog keeps as its DWLP_USER.
struct ProgressRun {
    const ChangeSpec *spec;
    const ChangeRequest *request;  // a change's; null for the reset
    HWND owner;
    // What its worker runs, started on a port kind that reaches the
    // printer.
    LPTHREAD_START_ROUTINE worker_proc;
    // Where a refusal shows the AUTOSLEEP value read again, and, for the
    // reset, where its serial re-read shows what it reads.
    SessionView *refusals;
    // The dialog, once made; the worker starts before it and waits for
    // dialog_made before it asks or ends. Its progress does not wait: a
    // percent told before the dialog is kept for it, under told_lock, so
    // that the printer's pauses are not put off by the dialog's making.
    HWND dialog;
    HANDLE dialog_made;
    SRWLOCK told_lock;
    bool dialog_known;         // dialog_made has come, with a dialog or none
    int untold_percent;        // 0 when none waits for the dialog
    HANDLE worker;             // signalled once the job has ended; null while none runs
    DWORD start_error;         // why no worker could start, 0 when one did
    // What the worker learnt. The dialog reads it only after the worker's
    // job has ended, the system error code of the step that ended the
    // worker included: the dialog thread's own last error says nothing
    // about a step on another thread.
    ChangeResult change;
    ResetResult reset;
    // The queue's port, switched by the dialog. A dialog that started no
    // worker ends on the user's command and must let go then.
    PortSwitch port;
};

// Takes the queue's port and starts the run's worker, before the dialog is
// made, so that the printer's first exchange need not wait for it; a
// refusal and a worker that could not start are the dialog's to say.
void start_worker(ProgressRun &run);

// Lets the worker tell DIALOG (null when the dialog could not be made).
void dialog_made(ProgressRun &run, HWND dialog);

// After the dialog: the worker's end waited for, and the handles closed.
void end_worker(ProgressRun &run);

// The thread procedures, given the run: each posts the operation's outcome
// as its final WM_WORKER, with the string of its message (0 for none), once
// the run holds what the operation learnt.
DWORD WINAPI change_worker(LPVOID run);
DWORD WINAPI reset_worker(LPVOID run);

#endif
