// Start-up: what the program learns before the main window opens, from the
// command line, the registry, the print spooler and the printer driver.
#ifndef VX318UT_STARTUP_H
#define VX318UT_STARTUP_H

#include <windows.h>

#include "settings/queues.h"

void fill_queue_list(HWND combo, const QueueList &queues);

// What the SELECT dialog offers and where it puts the choice.
struct Selection {
    const QueueList *queues;
    char *name;   // TEXT_MAX characters
};

// The SELECT dialog; LPARAM is the Selection. Ends with 0 on OK and 1 on
// Cancel.
INT_PTR CALLBACK select_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam);

#endif
