#include <string.h>

#include "pages/pages.h"

#include "resources/resource.h"
#include "settings/messages.h"
#include "settings/progress.h"
#include "settings/reads.h"
#include "state/app_state.h"

namespace {

void read_find(HWND page)
{
    read_byte_setting(page, READ_FIND, &g_app.find_current);
    show_find(page);
}

// Any text but the label of flag 0 sends flag 1.
void send_find(HWND page)
{
    char text[TEXT_MAX];
    GetDlgItemTextA(page, IDC_P4_FIND_COMBO, text, TEXT_MAX);
    g_app.find_pending = strcmp(text, g_app.find_labels[0]) == 0 ? 0 : 1;
    g_app.find_current = VALUE_UNKNOWN;
    const INT_PTR result = run_change(page, CHANGE_DEVICEFIND);
    if (g_app.find_current == 0 || g_app.find_current == 1) {
        show_find(page);
        show_change_done(page, result);
    } else if (result != RESULT_STOPPED) {
        SetDlgItemTextA(page, IDC_P4_FIND_SHOW, g_app.placeholder);
    }
}

void read_address(HWND page)
{
    read_text_setting(page, READ_ADDRESS, g_app.address);
    SetDlgItemTextA(page, IDC_P4_ADDRESS_SHOW, g_app.address);
}

}  // namespace

void fill_find_choices(HWND page)
{
    HWND combo = GetDlgItem(page, IDC_P4_FIND_COMBO);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (int flag = 0; flag < 2; ++flag) {
        load_text(IDS_FIND_0 + flag, g_app.find_labels[flag]);
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(g_app.find_labels[flag]));
    }
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
}

void show_find(HWND page)
{
    const DWORD flag = g_app.find_current;
    if (flag != 0 && flag != 1) {
        SetDlgItemTextA(page, IDC_P4_FIND_SHOW, g_app.placeholder);
        return;
    }
    SetDlgItemTextA(page, IDC_P4_FIND_SHOW, g_app.find_labels[flag]);
    SendDlgItemMessageA(page, IDC_P4_FIND_COMBO, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                        reinterpret_cast<LPARAM>(g_app.find_labels[flag]));
}

// Acts only on a button's own click (notification code 0).
INT_PTR CALLBACK page4_proc(HWND page, UINT msg, WPARAM wparam, LPARAM)
{
    if (msg == WM_INITDIALOG)
        return TRUE;
    if (msg != WM_COMMAND)
        return FALSE;
    switch (wparam) {
    case IDC_P4_FIND_READ:
        read_find(page);
        break;
    case IDC_P4_FIND_SEND:
        send_find(page);
        break;
    case IDC_P4_ADDRESS_READ:
        read_address(page);
        break;
    }
    return TRUE;
}
