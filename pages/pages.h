// Dialog procedures of the four tabbed pages, "TAB1" to "TAB4", the
// settings of the pages that the main window fills, and how they show values
// that others read.
#ifndef VX318UT_PAGES_H
#define VX318UT_PAGES_H

#include <windows.h>

#include "pages/controls.h"
#include "settings/fill.h"

INT_PTR CALLBACK page1_proc(HWND page, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK page2_proc(HWND page, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK page3_proc(HWND page, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK page4_proc(HWND page, UINT msg, WPARAM wparam, LPARAM lparam);

// Sent to a page: wparam is a FillStep of the page, lparam a FillPhase.
const UINT WM_FILL = WM_APP + 1;

// Shows the pages' settings as a read tells them. Each step reaches its
// page as a sent WM_FILL, so that a read on a worker thread sets the
// controls through the page's own thread, which carries the message out
// while it waits in a modal loop.
extern const FillView PAGES_VIEW;

// What a page does with WM_FILL. Every display and input follows the
// outcome of its own read.
void fill_page(HWND page, WPARAM step, LPARAM phase);

// Page 1.
extern const NumberSetting POWEROFF_SETTING;
extern const ChoiceSetting CMDSYS_SETTING;

// Page 2, but for the AUTOSLEEP_OFF choice (pages/sleep_off.h).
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
