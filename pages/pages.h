// Dialog procedures of the four tabbed pages, "TAB1" to "TAB4", and how the
// main window fills them.
#ifndef VX318UT_PAGES_H
#define VX318UT_PAGES_H

#include <windows.h>

INT_PTR CALLBACK page1_proc(HWND page, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK page2_proc(HWND page, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK page3_proc(HWND page, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK page4_proc(HWND page, UINT msg, WPARAM wparam, LPARAM lparam);

// Page 1. The show functions take the current value from g_app; after a
// read the number also goes into the field of the value to send.
void fill_poweroff_input(HWND page);
void show_poweroff(HWND page, bool into_field);
void fill_cmdsys_choices(HWND page);
void show_cmdsys(HWND page);

// Page 2, but for the AUTOSLEEP_OFF choice (settings/sleep_off.h).
void fill_autosleep_input(HWND page);
void show_autosleep(HWND page, bool into_field);
void fill_powersave_choices(HWND page);
void show_powersave(HWND page);

#endif
