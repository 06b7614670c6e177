#include "app/device_read.h"

#include "pages/pages.h"
#include "resources/resource.h"
#include "settings/messages.h"
#include "settings/sleep_off.h"
#include "state/app_state.h"

namespace {

void fill_number(HWND page, const NumberSetting &s)
{
    fill_number_input(page, s);
    *s.current = VALUE_UNKNOWN;
    show_number(page, s, false);
}

void fill_choice(HWND page, const ChoiceSetting &s)
{
    fill_choices(page, s);
    *s.current = VALUE_UNKNOWN;
    show_choice(page, s);
}

void fill_sleep_off(HWND page2)
{
    fill_sleep_off_choices(page2);
    lstrcpynA(g_app.sleep_off_label, g_app.placeholder, TEXT_MAX);
    g_app.sleep_off_current = VALUE_UNKNOWN;
    show_sleep_off(page2);
}

void fill_text(HWND page, int display, char current[TEXT_MAX])
{
    lstrcpynA(current, g_app.placeholder, TEXT_MAX);
    SetDlgItemTextA(page, display, current);
}

// As after a PIN state read that failed: "without PIN code" is chosen and
// the PIN code field disabled.
void fill_pin_state(HWND page3)
{
    load_text(IDS_PIN_STATE_ON, g_app.pin_state_labels[0]);
    load_text(IDS_PIN_STATE_OFF, g_app.pin_state_labels[1]);
    g_app.pin_state_current = VALUE_UNKNOWN;
    CheckRadioButton(page3, IDC_P3_PIN_WITHOUT, IDC_P3_PIN_WITH, IDC_P3_PIN_WITHOUT);
    EnableWindow(GetDlgItem(page3, IDC_P3_PIN_EDIT), FALSE);
    show_pin_state(page3);
}

}  // namespace

// Loads the label lists, the PIN state labels and the inputs' ranges of the
// pages, and starts every display from the placeholder. No setting is read
// from the printer here, so every shown value starts unknown.
int whole_device_read(void)
{
    HWND page1 = g_app.pages[0];
    fill_number(page1, POWEROFF_SETTING);
    fill_choice(page1, CMDSYS_SETTING);

    HWND page2 = g_app.pages[1];
    fill_number(page2, AUTOSLEEP_SETTING);
    fill_sleep_off(page2);
    fill_choice(page2, POWERSAVE_SETTING);

    HWND page3 = g_app.pages[2];
    fill_text(page3, IDC_P3_DEVNAME_SHOW, g_app.devname_current);
    fill_pin_state(page3);

    HWND page4 = g_app.pages[3];
    fill_choice(page4, FIND_SETTING);
    fill_text(page4, IDC_P4_ADDRESS_SHOW, g_app.address);
    return 1;
}
