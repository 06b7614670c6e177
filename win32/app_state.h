// The one process-wide record: what start-up learns of the queue, its port,
// the model and the resource module, which nothing changes afterwards, and
// the main window's handles. An operation's values never pass through it.
#ifndef VX318UT_WIN32_APP_STATE_H
#define VX318UT_WIN32_APP_STATE_H

#include <windows.h>

#include "core/choices.h"

enum { TEXT_MAX = 260 };

// A queue's name and port in UTF-8: the spooler's 255 UTF-16 units of a
// name take up to three bytes each.
enum { QUEUE_NAME_MAX = 3 * 256 + 1 };

enum PortKind {
    PORT_USB = 1,
    PORT_ALIAS_COM = 2,
    PORT_COM = 3,
    PORT_UNSUPPORTED = 4,
};

// Result of a progress dialog stopped by the firmware check or the user.
const INT_PTR RESULT_STOPPED = 5;

struct AppState {
    // Start-up.
    HINSTANCE resources;
    int platform;                 // 1: Windows 95/98/Me, 2: any other
    char printer_name[QUEUE_NAME_MAX];  // UTF-8, as the spooler names it
    char driver_name[TEXT_MAX];
    char port_name[QUEUE_NAME_MAX];     // UTF-8
    PortKind port_kind;
    char info_dll_path[TEXT_MAX];
    DWORD model_code;

    // Main window.
    HWND tab;
    HWND pages[4];
};

extern AppState g_app;

#endif
