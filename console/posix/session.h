// What the POSIX session gives back when a run ends from outside.
#ifndef VX318UT_CONSOLE_POSIX_SESSION_H
#define VX318UT_CONSOLE_POSIX_SESSION_H

// The CUPS queues the open session stopped are started again (from the
// thread that handles the end); the device's lock goes with the process.
void session_may_end(void);

#endif
