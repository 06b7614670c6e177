// The queue of the session open now on the calling thread, which the
// operations of console/device.h run over: each worker of a run in
// parallel has a session of its own open.
#ifndef VX318UT_CONSOLE_WIN32_OPEN_QUEUE_H
#define VX318UT_CONSOLE_WIN32_OPEN_QUEUE_H

#include "win32/queue_facts.h"

// Null while no session is open on the thread; a session sets it once its
// checks have passed and clears it when it ends.
const QueueFacts *open_queue_facts(void);
void set_open_queue_facts(const QueueFacts *facts);

#endif
