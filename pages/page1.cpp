#include "pages/pages.h"

#include "app/app_state.h"
#include "pages/controls.h"
#include "resources/resource.h"
#include "settings/messages.h"
#include "settings/progress.h"
#include "settings/reads.h"

// ---- POWEROFF ---------------------------------------------------------------

void fill_poweroff_input(HWND page)
{
    fill_byte_input(page, IDC_P1_POWEROFF_SPIN, IDC_P1_POWEROFF_EDIT);
}

void show_poweroff(HWND page, bool into_field)
{
    show_number(page, IDC_P1_POWEROFF_SHOW, into_field ? IDC_P1_POWEROFF_EDIT : 0,
                g_app.poweroff_current);
}

static void read_poweroff(HWND page)
{
    read_byte_setting(page, READ_POWEROFF, &g_app.poweroff_current);
    show_poweroff(page, true);
}

// The field keeps what the user typed; the display shows what the printer
// took.
static void send_poweroff(HWND page)
{
    DWORD value = 0;
    if (!typed_byte(page, IDC_P1_POWEROFF_EDIT, &value))
        return;
    g_app.poweroff_pending = value;
    run_change(page, CHANGE_POWEROFF);
    show_poweroff(page, false);
    if (g_app.poweroff_current != VALUE_UNKNOWN)
        show_information(page, IDS_CHANGE_DONE, MB_OK);
}

// ---- CMDSYS -----------------------------------------------------------------

static const UINT CMDSYS_LABEL_IDS[CHOICE_ENTRIES] = {IDS_CMDSYS_0, IDS_CMDSYS_1, IDS_CMDSYS_3};

void fill_cmdsys_choices(HWND page)
{
    fill_choices(page, IDC_P1_CMDSYS_COMBO, CMDSYS_LABEL_IDS, g_app.cmdsys_labels);
}

void show_cmdsys(HWND page)
{
    show_choice(page, IDC_P1_CMDSYS_SHOW, IDC_P1_CMDSYS_COMBO, g_app.cmdsys_labels,
                CMDSYS_CHOICES, g_app.cmdsys_current);
}

static void read_cmdsys(HWND page)
{
    read_byte_setting(page, READ_CMDSYS, &g_app.cmdsys_current);
    show_cmdsys(page);
}

static void send_cmdsys(HWND page)
{
    const int entry = chosen_entry(page, IDC_P1_CMDSYS_COMBO, g_app.cmdsys_labels);
    g_app.cmdsys_pending = choice_value(CMDSYS_CHOICES, entry);
    g_app.cmdsys_current = VALUE_UNKNOWN;
    const INT_PTR result = run_change(page, CHANGE_CMDSYS);
    show_choice_change(page, IDC_P1_CMDSYS_SHOW, IDC_P1_CMDSYS_COMBO, g_app.cmdsys_labels,
                       CMDSYS_CHOICES, g_app.cmdsys_current, result);
}

// ---- the page ---------------------------------------------------------------

INT_PTR CALLBACK page1_proc(HWND page, UINT msg, WPARAM wparam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wparam)) {
        case IDC_P1_POWEROFF_READ:
            read_poweroff(page);
            return TRUE;
        case IDC_P1_POWEROFF_SEND:
            send_poweroff(page);
            return TRUE;
        case IDC_P1_CMDSYS_READ:
            read_cmdsys(page);
            return TRUE;
        case IDC_P1_CMDSYS_SEND:
            send_cmdsys(page);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
