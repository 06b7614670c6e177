#include "pages/pages.h"

#include "app/app_state.h"
#include "pages/controls.h"
#include "resources/resource.h"
#include "settings/messages.h"
#include "settings/progress.h"
#include "settings/reads.h"
#include "settings/sleep_off.h"

// ---- AUTOSLEEP --------------------------------------------------------------

void fill_autosleep_input(HWND page)
{
    fill_byte_input(page, IDC_P2_AUTOSLEEP_SPIN, IDC_P2_AUTOSLEEP_EDIT);
}

void show_autosleep(HWND page, bool into_field)
{
    show_number(page, IDC_P2_AUTOSLEEP_SHOW, into_field ? IDC_P2_AUTOSLEEP_EDIT : 0,
                g_app.autosleep_current);
}

static void read_autosleep(HWND page)
{
    read_byte_setting(page, READ_AUTOSLEEP, &g_app.autosleep_current);
    show_autosleep(page, true);
}

static void send_autosleep(HWND page)
{
    DWORD value = 0;
    if (!typed_byte(page, IDC_P2_AUTOSLEEP_EDIT, &value))
        return;
    g_app.autosleep_pending = value;
    const INT_PTR result = run_change(page, CHANGE_AUTOSLEEP);
    if (g_app.autosleep_current == VALUE_UNKNOWN) {
        show_autosleep(page, false);
        return;
    }
    if (result == RESULT_STOPPED)
        return;
    show_autosleep(page, false);
    show_change_done(page, result);
}

// ---- AUTOSLEEP_OFF ----------------------------------------------------------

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
    show_change_done(page, result);
}

// ---- POWERSAVE --------------------------------------------------------------

static const UINT POWERSAVE_LABEL_IDS[CHOICE_ENTRIES] = {IDS_POWERSAVE_2, IDS_POWERSAVE_1,
                                                         IDS_POWERSAVE_0};

void fill_powersave_choices(HWND page)
{
    fill_choices(page, IDC_P2_POWERSAVE_COMBO, POWERSAVE_LABEL_IDS, g_app.powersave_labels);
}

void show_powersave(HWND page)
{
    show_choice(page, IDC_P2_POWERSAVE_SHOW, IDC_P2_POWERSAVE_COMBO, g_app.powersave_labels,
                POWERSAVE_CHOICES, g_app.powersave_current);
}

static void read_powersave(HWND page)
{
    read_byte_setting(page, READ_POWERSAVE, &g_app.powersave_current);
    show_powersave(page);
}

static void send_powersave(HWND page)
{
    const int entry = chosen_entry(page, IDC_P2_POWERSAVE_COMBO, g_app.powersave_labels);
    g_app.powersave_pending = choice_value(POWERSAVE_CHOICES, entry);
    g_app.powersave_current = VALUE_UNKNOWN;
    const INT_PTR result = run_change(page, CHANGE_POWERSAVE);
    show_choice_change(page, IDC_P2_POWERSAVE_SHOW, IDC_P2_POWERSAVE_COMBO,
                       g_app.powersave_labels, POWERSAVE_CHOICES, g_app.powersave_current, result);
}

// ---- the page ---------------------------------------------------------------

INT_PTR CALLBACK page2_proc(HWND page, UINT msg, WPARAM wparam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wparam)) {
        case IDC_P2_AUTOSLEEP_READ:
            read_autosleep(page);
            return TRUE;
        case IDC_P2_AUTOSLEEP_SEND:
            send_autosleep(page);
            return TRUE;
        case IDC_P2_SLEEPOFF_READ:
            read_sleep_off(page);
            return TRUE;
        case IDC_P2_SLEEPOFF_SEND:
            send_sleep_off(page);
            return TRUE;
        case IDC_P2_POWERSAVE_READ:
            read_powersave(page);
            return TRUE;
        case IDC_P2_POWERSAVE_SEND:
            send_powersave(page);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
