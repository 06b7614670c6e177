// The about box, "ABOUT", over the main window.
#ifndef VX318UT_WINDOW_ABOUT_BOX_H
#define VX318UT_WINDOW_ABOUT_BOX_H

#include <windows.h>

void show_about_box(HWND main_window);

#endif
