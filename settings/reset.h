// The factory reset's worker, apart from how its progress reaches a
// window: it runs on whatever thread calls it and reports through hooks.
#ifndef VX318UT_SETTINGS_RESET_H
#define VX318UT_SETTINGS_RESET_H

#include <windows.h>

#include "settings/fill.h"
#include "state/app_state.h"

struct ResetHooks {
    void (*progress)(void *context, int percent);
    // Asked when the firmware is older than the check knows, or tells no
    // version: 1 to reset anyway.
    int (*old_firmware_go_on)(void *context);
    void *context;
    // What the serial reset's re-read of every setting tells.
    FillView reread;
};

// The reset of the queue's printer. Over a serial port on one connection:
// the reset, then every setting read again on it into g_app, then the
// commit; through the port library after the firmware check, reading
// nothing again. Gives the worker's final code with *message the string to
// report: WORKER_FAILED with the failed step's (its system error code left
// in GetLastError), WORKER_STOPPED with 0 (the user said no) or with the
// firmware's refusal, else WORKER_DONE_SERIAL or WORKER_DONE and 0.
WorkerCode reset_queue_printer(const ResetHooks &hooks, UINT *message);

// After a USB reset and the read of every setting that follows it, with
// settings_read of them read: the message of a reset the printer answered
// nothing after, or 0 when it was there to take it.
UINT reset_reread_failure_text(int settings_read);

#endif
