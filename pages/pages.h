// Dialog procedures of the four tabbed pages, "TAB1" to "TAB4".
#ifndef VX318UT_PAGES_H
#define VX318UT_PAGES_H

#include <windows.h>

INT_PTR CALLBACK page1_proc(HWND page, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK page2_proc(HWND page, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK page3_proc(HWND page, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK page4_proc(HWND page, UINT msg, WPARAM wparam, LPARAM lparam);

#endif
