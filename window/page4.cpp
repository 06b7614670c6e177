#include "window/page_operations.h"
#include "window/pages.h"
#include "window/shown_settings.h"

#include "resources/resource.h"

// Any text but the label of flag 0 sends flag 1.
const ChoiceSetting FIND_SETTING = {SETTING_DEVICEFIND};

static void read_address(HWND page)
{
    read_into_record(page, SETTING_ADDRESS);
    SetDlgItemTextA(page, IDC_P4_ADDRESS_SHOW, shown_text(shown_settings(page), SETTING_ADDRESS));
}

// Acts only on a button's own click (notification code 0).
INT_PTR CALLBACK page4_proc(HWND page, UINT msg, WPARAM wparam, LPARAM lparam)
{
    if (msg == WM_INITDIALOG) {
        keep_shown_settings(page, lparam);
        return TRUE;
    }
    if (msg == WM_FILL) {
        fill_page(page, wparam, lparam);
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    switch (wparam) {
    case IDC_P4_FIND_READ:
        read_choice(page, FIND_SETTING);
        break;
    case IDC_P4_FIND_SEND:
        send_choice(page, FIND_SETTING);
        break;
    case IDC_P4_ADDRESS_READ:
        read_address(page);
        break;
    }
    return TRUE;
}
