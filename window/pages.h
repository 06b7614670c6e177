// Dialog procedures of the four tabbed pages, "TAB1" to "TAB4", the
// settings of the pages that the main window fills, and how they show values
// that others read. Each page is created with the main window's
// ShownSettings as its parameter (window/shown_settings.h).
#ifndef VX318UT_WINDOW_PAGES_H
#define VX318UT_WINDOW_PAGES_H

#include <windows.h>

#include "window/controls.h"
#include "window/pages_view.h"

INT_PTR CALLBACK page1_proc(HWND page, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK page2_proc(HWND page, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK page3_proc(HWND page, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK page4_proc(HWND page, UINT msg, WPARAM wparam, LPARAM lparam);

// Where the operations tell the pages what they read.
extern PagesView PAGES_VIEW;

// What a page does with WM_FILL: the value told goes into the page's
// record, and every display and input follows the outcome of its own read.
void fill_page(HWND page, WPARAM setting, LPARAM told);

// Page 1.
extern const NumberSetting POWEROFF_SETTING;
extern const ChoiceSetting CMDSYS_SETTING;

// Page 2, but for the AUTOSLEEP_OFF choice (window/sleep_off.h).
extern const NumberSetting AUTOSLEEP_SETTING;
extern const ChoiceSetting POWERSAVE_SETTING;

// Page 3: the current PIN state as its label, with its radio button chosen
// and the PIN code field enabled for state 0 only. Any other value shows the
// placeholder and leaves the buttons and the field as they are.
void show_pin_state(HWND page);

// Enter in a field of page PAGE (0 for "TAB1") where a new value is typed
// or chosen is that value's Send: the id of its send button, 0 for any
// other control, where Enter does nothing.
int enter_send_button(int page, int control);

// Page 4's discoverability flag.
extern const ChoiceSetting FIND_SETTING;

#endif
