// The whole-device read as the main window runs it: on the pages, with the
// window waiting under the hourglass.
#ifndef VX318UT_WINDOW_DEVICE_READ_H
#define VX318UT_WINDOW_DEVICE_READ_H

#include <windows.h>

// Fills the pages from the printer and gives how many settings were read,
// with the last failed read's error code left in GetLastError; says so
// over owner when another run holds the printer, and gives -1.
int read_into_pages(HWND owner);

#endif
