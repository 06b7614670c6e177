#include "window/page_operations.h"
#include "window/pages.h"
#include "window/shown_settings.h"
#include "window/sleep_off.h"

#include "core/choices.h"
#include "resources/resource.h"
#include "session/settings_table.h"
#include "win32/app_state.h"
#include "window/messages.h"

const NumberSetting AUTOSLEEP_SETTING = {SETTING_AUTOSLEEP};

const ChoiceSetting POWERSAVE_SETTING = {SETTING_POWERSAVE};

static void read_sleep_off(HWND page)
{
    read_into_record(page, SETTING_AUTOSLEEP_OFF);
    show_sleep_off(page);
}

static void send_sleep_off(HWND page)
{
    char text[TEXT_MAX];
    GetDlgItemTextA(page, IDC_P2_SLEEPOFF_COMBO, text, TEXT_MAX);
    // Text that is no choice sends the value of the last choice sent.
    ShownSettings &shown = shown_settings(page);
    DWORD value = 0;
    const std::uint32_t *values = setting_row(SETTING_AUTOSLEEP_OFF).choices;
    if (sleep_off_value_of(shown.labels[SETTING_AUTOSLEEP_OFF], values, text, &value))
        shown.sleep_off_sent = value;

    ChangeRequest request(SETTING_AUTOSLEEP_OFF);
    request.number = shown.sleep_off_sent;
    const INT_PTR result = send_request(page, request);
    if (!shown.values[SETTING_AUTOSLEEP_OFF].known) {
        SetDlgItemTextA(page, IDC_P2_SLEEPOFF_SHOW, shown.placeholder);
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
