#include "pages/pages.h"

#include "resources/resource.h"
#include "settings/messages.h"
#include "settings/progress.h"
#include "settings/reads.h"
#include "settings/sleep_off.h"
#include "state/app_state.h"

static void read_sleep_off(HWND page)
{
    read_byte_setting(page, READ_AUTOSLEEP_OFF, &g_app.sleep_off_current);
    show_sleep_off(page);
}

static void send_sleep_off(HWND page)
{
    char text[TEXT_MAX];
    GetDlgItemTextA(page, IDC_P2_SLEEPOFF_COMBO, text, TEXT_MAX);
    // Text that is no choice sends the value of the last choice sent.
    DWORD value = 0;
    if (sleep_off_value_of(text, &value))
        g_app.sleep_off_pending = value;

    const INT_PTR result = run_change(page, CHANGE_AUTOSLEEP_OFF);
    if (g_app.sleep_off_current == VALUE_UNKNOWN) {
        SetDlgItemTextA(page, IDC_P2_SLEEPOFF_SHOW, g_app.placeholder);
        return;
    }
    if (result == RESULT_STOPPED)
        return;
    show_sleep_off(page);
    show_information(page, result == IDOK ? IDS_CHANGE_DONE : IDS_CHANGE_DONE_SERIAL, MB_OK);
}

INT_PTR CALLBACK page2_proc(HWND page, UINT msg, WPARAM wparam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wparam)) {
        case IDC_P2_SLEEPOFF_READ:
            read_sleep_off(page);
            return TRUE;
        case IDC_P2_SLEEPOFF_SEND:
            send_sleep_off(page);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
