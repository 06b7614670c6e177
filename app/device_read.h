// The whole-device read as the main window runs it: on the pages, with the
// window waiting under the hourglass.
#ifndef VX318UT_DEVICE_READ_H
#define VX318UT_DEVICE_READ_H

#include <windows.h>

// Fills the pages from the printer; says so over owner when another run
// holds the printer.
void read_into_pages(HWND owner);

#endif
