#include "pages/pages.h"
#include "pages/shown_settings.h"
#include "pages/sleep_off.h"
#include "pages/wait_cursor.h"

#include "protocol/choices.h"
#include "resources/resource.h"
#include "settings/messages.h"
#include "state/app_state.h"

const NumberSetting AUTOSLEEP_SETTING = {SETTING_AUTOSLEEP, &READ_AUTOSLEEP, CHANGE_AUTOSLEEP,
                                         &g_app.autosleep_pending, &g_app.autosleep_current};

const ChoiceSetting POWERSAVE_SETTING = {SETTING_POWERSAVE, POWERSAVE_MODES,
                                         &READ_POWERSAVE, CHANGE_POWERSAVE, &g_app.powersave_pending,
                                         &g_app.powersave_current};

static void read_sleep_off(HWND page)
{
    WaitCursor wait;
    read_byte_setting(page, READ_AUTOSLEEP_OFF, &g_app.sleep_off_current);
    show_sleep_off(page);
}

static void send_sleep_off(HWND page)
{
    char text[TEXT_MAX];
    GetDlgItemTextA(page, IDC_P2_SLEEPOFF_COMBO, text, TEXT_MAX);
    // Text that is no choice sends the value of the last choice sent.
    DWORD value = 0;
    const char(&labels)[LABELS_MAX][TEXT_MAX] = shown_settings(page).labels[SETTING_AUTOSLEEP_OFF];
    if (sleep_off_value_of(labels, SLEEP_OFF_VALUES, text, &value))
        g_app.sleep_off_pending = value;

    const INT_PTR result = run_change_dialog(page, CHANGE_AUTOSLEEP_OFF, PAGES_VIEW);
    if (g_app.sleep_off_current == VALUE_UNKNOWN) {
        SetDlgItemTextA(page, IDC_P2_SLEEPOFF_SHOW, g_app.placeholder);
        return;
    }
    if (result == RESULT_STOPPED)
        return;
    show_sleep_off(page);
    show_change_done(page, result);
}

INT_PTR CALLBACK page2_proc(HWND page, UINT msg, WPARAM wparam, LPARAM lparam)
{
    switch (msg) {
    case WM_INITDIALOG:
        keep_shown_settings(page, lparam);
        return TRUE;
    case WM_FILL:
        fill_page(page, wparam, lparam);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wparam)) {
        case IDC_P2_AUTOSLEEP_READ:
            read_number(page, AUTOSLEEP_SETTING);
            return TRUE;
        case IDC_P2_AUTOSLEEP_SEND:
            send_number(page, AUTOSLEEP_SETTING);
            return TRUE;
        case IDC_P2_SLEEPOFF_READ:
            read_sleep_off(page);
            return TRUE;
        case IDC_P2_SLEEPOFF_SEND:
            send_sleep_off(page);
            return TRUE;
        case IDC_P2_POWERSAVE_READ:
            read_choice(page, POWERSAVE_SETTING);
            return TRUE;
        case IDC_P2_POWERSAVE_SEND:
            send_choice(page, POWERSAVE_SETTING);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
