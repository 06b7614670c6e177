// The one thread that runs the window's printer operations, a change or
// the reset, one after another, from the first on to the end of the run:
// under Wine each new thread costs about a megabyte, and an ended one's
// stack stays until the next thread ends, so that a thread per operation
// raised the program's memory with every change.
#ifndef VX318UT_WINDOW_WORKER_THREAD_H
#define VX318UT_WINDOW_WORKER_THREAD_H

#include <windows.h>

// Runs PROC(PARAM) on the worker, which starts with the first job. A
// handle that is signalled once PROC has returned, the caller's to wait
// for and close before it starts the next job; NULL, with the system's
// error code as the last error, when the job could not start.
HANDLE start_on_worker(LPTHREAD_START_ROUTINE proc, void *param);

#endif
