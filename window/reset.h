// The main window's factory reset command.
#ifndef VX318UT_WINDOW_RESET_H
#define VX318UT_WINDOW_RESET_H

#include <windows.h>

// Asks first; then resets the printer under "INIT" and says how it went.
// Afterwards the pages show what the printer holds: a serial reset read it
// again itself, a USB reset is followed by the whole-device read.
void factory_reset(HWND main_window);

#endif
