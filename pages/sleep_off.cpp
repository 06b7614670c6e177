#include "pages/sleep_off.h"

#include <string.h>

#include "pages/setting_controls.h"
#include "protocol/choices.h"
#include "resources/resource.h"
#include "settings/messages.h"
#include "state/app_state.h"

void fill_sleep_off_choices(HWND page)
{
    const SettingControls &controls = controls_of(SETTING_AUTOSLEEP_OFF);
    HWND combo = GetDlgItem(page, controls.input);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < SLEEP_OFF_CHOICES; ++i) {
        SleepOffChoice &choice = g_app.sleep_off[i];
        load_text(controls.labels[i], choice.label);
        choice.value = SLEEP_OFF_VALUES[i];
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.label));
    }
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
}

int sleep_off_value_of(const char *text, DWORD *value)
{
    for (int i = 0; i < SLEEP_OFF_CHOICES; ++i) {
        if (strcmp(g_app.sleep_off[i].label, text) == 0) {
            *value = g_app.sleep_off[i].value;
            return 1;
        }
    }
    return 0;
}

const char *sleep_off_label_of(DWORD value)
{
    for (int i = 0; i < SLEEP_OFF_CHOICES; ++i) {
        if (g_app.sleep_off[i].value == value)
            return g_app.sleep_off[i].label;
    }
    return NULL;
}

void show_sleep_off(HWND page)
{
    if (g_app.sleep_off_current == VALUE_UNKNOWN) {
        SetDlgItemTextA(page, IDC_P2_SLEEPOFF_SHOW, g_app.placeholder);
        return;
    }
    // A value outside the table is not the one last shown either.
    const char *label = sleep_off_label_of(g_app.sleep_off_current);
    lstrcpynA(g_app.sleep_off_label, label != NULL ? label : g_app.placeholder, TEXT_MAX);
    SetDlgItemTextA(page, IDC_P2_SLEEPOFF_SHOW, g_app.sleep_off_label);
    // An exact match: labels may begin alike, and the placeholder matches
    // no entry, which leaves the selection as it was.
    const LRESULT index = SendDlgItemMessageA(page, IDC_P2_SLEEPOFF_COMBO, CB_FINDSTRINGEXACT,
                                              static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(g_app.sleep_off_label));
    if (index != CB_ERR)
        SendDlgItemMessageA(page, IDC_P2_SLEEPOFF_COMBO, CB_SETCURSEL, index, 0);
}
