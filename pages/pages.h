// Dialog procedures of the four tabbed pages, "TAB1" to "TAB4", and how
// they show values that others read.
#ifndef VX318UT_PAGES_H
#define VX318UT_PAGES_H

#include <windows.h>

INT_PTR CALLBACK page1_proc(HWND page, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK page2_proc(HWND page, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK page3_proc(HWND page, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK page4_proc(HWND page, UINT msg, WPARAM wparam, LPARAM lparam);

// Page 3: the current PIN state as its label, with its radio button chosen
// and the PIN code field enabled for state 0 only. Any other value shows the
// placeholder and leaves the buttons and the field as they are.
void show_pin_state(HWND page);

// Page 4: loads the two flag labels into g_app and into the choice list, and
// selects the first.
void fill_find_choices(HWND page);

// Page 4: the current flag as its label, selected in the choice list; any
// other value shows the placeholder and leaves the list as it is.
void show_find(HWND page);

#endif
