// One lock per printer queue, shared by every run of both programs in every
// session: whoever holds it owns the printer's link and the queue's port
// switch until it lets go.
#ifndef VX318UT_QUEUE_LOCK_H
#define VX318UT_QUEUE_LOCK_H

#include <windows.h>

enum { QUEUE_LOCK_NAME_MAX = 64 };

// The lock's object name for a queue. Queue names are compared without
// regard to case and may hold backslashes, which an object name may not, so
// the name carries a hash of the upper-cased queue name.
void queue_lock_name(const char *queue, char out[QUEUE_LOCK_NAME_MAX]);

// Takes the queue's lock, waiting up to wait_ms. 1 when taken; a thread that
// holds it already takes it again at once, and lets go as often. 0 when
// another holds it all that time (or the lock of another queue is held
// here). A run that ended while holding it leaves it free.
int take_queue_lock(const char *queue, DWORD wait_ms);
void release_queue_lock(void);

#endif
