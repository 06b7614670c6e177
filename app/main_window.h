// The main window "MAIN" with its four tabbed pages, and the about box.
#ifndef VX318UT_MAIN_WINDOW_H
#define VX318UT_MAIN_WINDOW_H

#include <windows.h>

INT_PTR CALLBACK main_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK about_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam);

#endif
