// A queue found on "FILE:" at start: another run has pointed it there while
// it talks to the printer, and gives it its own port back before it lets go
// of the queue's lock, or a run ended without giving it back.
#ifndef VX318UT_WINDOW_SWITCHED_QUEUE_H
#define VX318UT_WINDOW_SWITCHED_QUEUE_H

#include "win32/queues.h"

// Waits for the run that holds the queue's lock, saying so with Retry and
// Cancel; then, holding the lock, acts on the note a killed run left and
// learns the queue g_app names again from a fresh list. 0 when the user
// cancelled, or when the queue is still on "FILE:" (said): the program
// ends then.
int settle_switched_queue(QueueVerdict *verdict);

#endif
