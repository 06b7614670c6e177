// The main window "MAIN" with its four tabbed pages: it opens them, reads
// the printer once it can be seen, and hands its messages on.
#ifndef VX318UT_WINDOW_MAIN_WINDOW_H
#define VX318UT_WINDOW_MAIN_WINDOW_H

#include <windows.h>

// Runs it until it is closed.
void run_main_window(void);

#endif
