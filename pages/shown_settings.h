// What the main window shows of the printer's settings. The main window
// keeps it for as long as it is open and hands it to each page as the
// page's creation parameter; the page keeps it as its DWLP_USER.
#ifndef VX318UT_PAGES_SHOWN_SETTINGS_H
#define VX318UT_PAGES_SHOWN_SETTINGS_H

#include <windows.h>

#include "protocol/choices.h"
#include "session/setting_id.h"
#include "state/app_state.h"

// The longest list of labels: AUTOSLEEP_OFF's.
enum { LABELS_MAX = SLEEP_OFF_CHOICES };

struct ShownSettings {
    // Each setting's labels in list order (pages/setting_controls.h),
    // loaded by the opening read.
    char labels[SETTING_COUNT][LABELS_MAX][TEXT_MAX];
};

// Keeps the record of a page's WM_INITDIALOG, its lParam.
void keep_shown_settings(HWND page, LPARAM settings);

// The record that PAGE was created with.
ShownSettings &shown_settings(HWND page);

#endif
