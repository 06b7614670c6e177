#include "window/sleep_off.h"

#include <string.h>

#include "core/choices.h"
#include "resources/resource.h"
#include "session/settings_table.h"
#include "win32/app_state.h"
#include "window/messages.h"
#include "window/setting_controls.h"
#include "window/shown_settings.h"

void fill_sleep_off_choices(HWND page)
{
    const SettingControls &controls = controls_of(SETTING_AUTOSLEEP_OFF);
    HWND combo = GetDlgItem(page, controls.input);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    char (&labels)[LABELS_MAX][TEXT_MAX] = shown_settings(page).labels[SETTING_AUTOSLEEP_OFF];
    for (int i = 0; i < SLEEP_OFF_CHOICES; ++i) {
        load_text(controls.labels[i], labels[i]);
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(labels[i]));
    }
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
}

int sleep_off_value_of(const char (*labels)[TEXT_MAX], const std::uint32_t *values, const char *text,
                       DWORD *value)
{
    for (int i = 0; i < SLEEP_OFF_CHOICES; ++i) {
        if (strcmp(labels[i], text) == 0) {
            *value = values[i];
            return 1;
        }
    }
    return 0;
}

const char *sleep_off_label_of(const char (*labels)[TEXT_MAX], const std::uint32_t *values, DWORD value)
{
    for (int i = 0; i < SLEEP_OFF_CHOICES; ++i) {
        if (values[i] == value)
            return labels[i];
    }
    return NULL;
}

void show_sleep_off(HWND page)
{
    const ShownSettings &shown = shown_settings(page);
    const SettingValue &current = shown.values[SETTING_AUTOSLEEP_OFF];
    if (!current.known) {
        SetDlgItemTextA(page, IDC_P2_SLEEPOFF_SHOW, shown.placeholder);
        return;
    }
    // A value outside the table is not the one last shown either.
    const std::uint32_t *values = setting_row(SETTING_AUTOSLEEP_OFF).choices;
    const char *label = sleep_off_label_of(shown.labels[SETTING_AUTOSLEEP_OFF], values, current.number);
    if (label == NULL)
        label = shown.placeholder;
    SetDlgItemTextA(page, IDC_P2_SLEEPOFF_SHOW, label);
    // An exact match: labels may begin alike, and the placeholder matches
    // no entry, which leaves the selection as it was.
    const LRESULT index = SendDlgItemMessageA(page, IDC_P2_SLEEPOFF_COMBO, CB_FINDSTRINGEXACT,
                                              static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(label));
    if (index != CB_ERR)
        SendDlgItemMessageA(page, IDC_P2_SLEEPOFF_COMBO, CB_SETCURSEL, index, 0);
}
