// The whole-device read as the main window runs it: on the pages, with the
// window waiting under the hourglass.
#ifndef VX318UT_DEVICE_READ_H
#define VX318UT_DEVICE_READ_H

#include <windows.h>

// Fills the pages from the printer. The main window takes no input
// meanwhile, and gets back the focus it had.
void read_into_pages(HWND main_window);

#endif
