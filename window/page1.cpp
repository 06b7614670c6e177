#include "window/pages.h"
#include "window/shown_settings.h"

#include "resources/resource.h"

const NumberSetting POWEROFF_SETTING = {SETTING_POWEROFF};

const ChoiceSetting CMDSYS_SETTING = {SETTING_CMDSYS};

INT_PTR CALLBACK page1_proc(HWND page, UINT msg, WPARAM wparam, LPARAM lparam)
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
        case IDC_P1_POWEROFF_READ:
            read_number(page, POWEROFF_SETTING);
            return TRUE;
        case IDC_P1_POWEROFF_SEND:
            send_number(page, POWEROFF_SETTING);
            return TRUE;
        case IDC_P1_CMDSYS_READ:
            read_choice(page, CMDSYS_SETTING);
            return TRUE;
        case IDC_P1_CMDSYS_SEND:
            send_choice(page, CMDSYS_SETTING);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
