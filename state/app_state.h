// The one process-wide record. Start-up fills the first block and never
// changes it again; the rest is written by the main window, the whole-device
// read, the pages and the change workers as their owners say.
#ifndef VX318UT_APP_STATE_H
#define VX318UT_APP_STATE_H

#include <windows.h>

#include "protocol/choices.h"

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

// Current value of a numeric setting that is not known.
const DWORD VALUE_UNKNOWN = 0xFFFF;

// WM_USER + 0 to 2 belong to the dialog manager; this one is clear of them.
const UINT WM_WORKER = WM_USER + 200;

enum WorkerCode {
    WORKER_PROGRESS = 10,
    WORKER_FAILED = 11,
    WORKER_STOPPED = 12,
    WORKER_DONE = 100,
    WORKER_DONE_SERIAL = 101,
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
    char placeholder[TEXT_MAX];

    DWORD poweroff_pending, poweroff_current;
    DWORD cmdsys_pending, cmdsys_current;
    DWORD autosleep_pending, autosleep_current;
    DWORD sleep_off_pending, sleep_off_current;
    DWORD powersave_pending, powersave_current;
    char devname_pending[TEXT_MAX], devname_current[TEXT_MAX];
    DWORD pin_state_pending, pin_state_current;
    char pin_code[TEXT_MAX];
    DWORD find_pending, find_current;
    char address[TEXT_MAX];
};

extern AppState g_app;

#endif
