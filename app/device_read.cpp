#include "app/device_read.h"

#include "pages/pages.h"
#include "resources/resource.h"
#include "settings/messages.h"
#include "settings/sleep_off.h"
#include "state/app_state.h"

namespace {

void fill_sleep_off(HWND page2)
{
    fill_sleep_off_choices(page2);
    lstrcpynA(g_app.sleep_off_label, g_app.placeholder, TEXT_MAX);
    g_app.sleep_off_current = VALUE_UNKNOWN;
    show_sleep_off(page2);
}

void fill_devname(HWND page3)
{
    lstrcpynA(g_app.devname_current, g_app.placeholder, TEXT_MAX);
    SetDlgItemTextA(page3, IDC_P3_DEVNAME_SHOW, g_app.devname_current);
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

void fill_find(HWND page4)
{
    fill_find_choices(page4);
    g_app.find_current = VALUE_UNKNOWN;
    show_find(page4);
}

void fill_address(HWND page4)
{
    lstrcpynA(g_app.address, g_app.placeholder, TEXT_MAX);
    SetDlgItemTextA(page4, IDC_P4_ADDRESS_SHOW, g_app.address);
}

}  // namespace

// Loads the labels of the choice lists and the PIN state, and starts every
// display from the placeholder. No setting is read from the printer here,
// so every shown value starts unknown.
int whole_device_read(void)
{
    fill_sleep_off(g_app.pages[1]);
    fill_devname(g_app.pages[2]);
    fill_pin_state(g_app.pages[2]);
    fill_find(g_app.pages[3]);
    fill_address(g_app.pages[3]);
    return 1;
}
