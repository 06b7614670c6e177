// The factory reset's two workers, apart from how their progress reaches a
// window: each runs on whatever thread calls it and reports through hooks.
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

// Each gives the worker's final code with *message the string to report:
// WORKER_FAILED with the failed step's (its system error code left in
// GetLastError), WORKER_STOPPED with 0 (the user said no) or with the
// firmware's refusal, else WORKER_DONE_SERIAL or WORKER_DONE and 0.

// Over one serial connection: the reset, then every setting read again on
// it, then the commit.
WorkerCode reset_serial(const ResetHooks &hooks, UINT *message);

// Through the port library, after the firmware check; reads nothing again.
WorkerCode reset_usb(const ResetHooks &hooks, UINT *message);

#endif
