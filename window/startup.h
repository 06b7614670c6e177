// Start-up: what the program learns before the main window opens, from the
// command line, the registry, the print spooler and the printer driver.
#ifndef VX318UT_WINDOW_STARTUP_H
#define VX318UT_WINDOW_STARTUP_H

#include <windows.h>

#include <vector>

#include "win32/queues.h"

// What the SELECT dialog offers, the driver's queues, and the index of the
// entry chosen (-1 when the list is empty).
struct Selection {
    const std::vector<SpoolerQueue> *queues;
    int index;
};

// The SELECT dialog, a wide one so that its list shows every name as the
// spooler holds it; LPARAM is the Selection. Ends with 0 on OK and 1 on
// Cancel.
INT_PTR CALLBACK select_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam);

#endif
