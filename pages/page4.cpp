#include "pages/pages.h"
#include "pages/shown_settings.h"
#include "pages/wait_cursor.h"

#include "protocol/choices.h"
#include "resources/resource.h"
#include "settings/reads.h"
#include "state/app_state.h"

// Any text but the label of flag 0 sends flag 1.
const ChoiceSetting FIND_SETTING = {SETTING_DEVICEFIND, FIND_FLAGS, &READ_FIND,
                                    CHANGE_DEVICEFIND, &g_app.find_pending, &g_app.find_current};

static void read_address(HWND page)
{
    WaitCursor wait;
    read_text_setting(page, READ_ADDRESS, g_app.address);
    // The outcome of the read is not tested here; the display takes whatever g_app.address holds
    // afterwards.
    SetDlgItemTextA(page, IDC_P4_ADDRESS_SHOW, g_app.address);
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
