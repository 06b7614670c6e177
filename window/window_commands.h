// WM_COMMAND in the main window: a page's buttons, Enter, Escape and the
// menu commands.
#ifndef VX318UT_WINDOW_WINDOW_COMMANDS_H
#define VX318UT_WINDOW_WINDOW_COMMANDS_H

#include <windows.h>

INT_PTR on_window_command(HWND dialog, WPARAM wparam, LPARAM lparam);

#endif
