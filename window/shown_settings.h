// What the main window shows of the printer's settings. The main window
// keeps it for as long as it is open and hands it to each page as the
// page's creation parameter; the page keeps it as its DWLP_USER.
#ifndef VX318UT_WINDOW_SHOWN_SETTINGS_H
#define VX318UT_WINDOW_SHOWN_SETTINGS_H

#include <windows.h>

#include "core/choices.h"
#include "session/requests.h"
#include "session/setting_id.h"
#include "win32/app_state.h"

// The longest list of labels: AUTOSLEEP_OFF's.
enum { LABELS_MAX = SLEEP_OFF_CHOICES };

struct ShownSettings {
    // What an unknown value shows.
    char placeholder[TEXT_MAX];
    // Each setting's labels in list order (window/setting_controls.h),
    // loaded by the opening read.
    char labels[SETTING_COUNT][LABELS_MAX][TEXT_MAX];
    // Each setting's current value, as last read or changed.
    SettingValue values[SETTING_COUNT];
    // The AUTOSLEEP_OFF value last sent, which a text that is no choice
    // sends again.
    std::uint32_t sleep_off_sent;
};

// The text of a name or the address as shown: the placeholder while it is
// unknown.
const char *shown_text(const ShownSettings &shown, SettingId setting);

// Keeps the record of a page's WM_INITDIALOG, its lParam.
void keep_shown_settings(HWND page, LPARAM settings);

// The record that PAGE was created with.
ShownSettings &shown_settings(HWND page);

#endif
