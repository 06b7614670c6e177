// Dialog procedures of the four tabbed pages, "TAB1" to "TAB4", and the
// settings of the pages that the main window fills.
#ifndef VX318UT_PAGES_H
#define VX318UT_PAGES_H

#include <windows.h>

#include "pages/controls.h"

INT_PTR CALLBACK page1_proc(HWND page, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK page2_proc(HWND page, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK page3_proc(HWND page, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK page4_proc(HWND page, UINT msg, WPARAM wparam, LPARAM lparam);

// Page 1.
extern const NumberSetting POWEROFF_SETTING;
extern const ChoiceSetting CMDSYS_SETTING;

// Page 2, but for the AUTOSLEEP_OFF choice (settings/sleep_off.h).
extern const NumberSetting AUTOSLEEP_SETTING;
extern const ChoiceSetting POWERSAVE_SETTING;

#endif
