#include "pages/pages.h"

#include "pages/setting_controls.h"
#include "pages/shown_settings.h"
#include "resources/resource.h"
#include "settings/messages.h"
#include "pages/sleep_off.h"
#include "state/app_state.h"

namespace {

void fill_number(HWND page, const NumberSetting &s, FillPhase phase)
{
    // A reread changes the display only, so a number the user is typing is not overwritten.
    if (phase == FILL_BEFORE)
        fill_number_input(page, s);
    else
        show_number(page, s, phase != FILL_REREAD);
}

void fill_choice(HWND page, const ChoiceSetting &s, FillPhase phase)
{
    if (phase == FILL_BEFORE)
        fill_choices(page, s);
    else
        show_choice(page, s);
}

// A value outside the table shows the placeholder and leaves the list at
// its first entry.
void fill_sleep_off(HWND page, FillPhase phase)
{
    if (phase != FILL_BEFORE) {
        show_sleep_off(page);
        return;
    }
    fill_sleep_off_choices(page);
}

// The edit field keeps what it holds unless a name was read.
void fill_devname(HWND page, FillPhase phase)
{
    if (phase == FILL_BEFORE)
        return;
    SetDlgItemTextA(page, IDC_P3_DEVNAME_SHOW, g_app.devname_current);
    if (phase == FILL_READ)
        SetDlgItemTextA(page, IDC_P3_DEVNAME_EDIT, g_app.devname_current);
}

// After a failed read neither button is chosen, so that a send cannot
// change a state nobody chose, and the PIN code field is disabled.
void fill_pin_state(HWND page, FillPhase phase)
{
    if (phase == FILL_BEFORE) {
        const SettingControls &controls = controls_of(SETTING_PIN);
        for (int i = 0; i < controls.label_count; ++i)
            load_text(controls.labels[i], shown_settings(page).labels[SETTING_PIN][i]);
        return;
    }
    if (phase == FILL_UNREAD) {
        CheckDlgButton(page, IDC_P3_PIN_WITHOUT, BST_UNCHECKED);
        CheckDlgButton(page, IDC_P3_PIN_WITH, BST_UNCHECKED);
        EnableWindow(GetDlgItem(page, IDC_P3_PIN_EDIT), FALSE);
    }
    show_pin_state(page);
}

void fill_address(HWND page, FillPhase phase)
{
    if (phase != FILL_BEFORE)
        SetDlgItemTextA(page, IDC_P4_ADDRESS_SHOW, g_app.address);
}

void tell_page(void *, FillStep step, FillPhase phase)
{
    SendMessageA(g_app.pages[SETTING_CONTROLS[step].page], WM_FILL, step, phase);
}

}  // namespace

const FillView PAGES_VIEW = {tell_page, NULL};

void fill_page(HWND page, WPARAM step, LPARAM phase_param)
{
    const FillPhase phase = static_cast<FillPhase>(phase_param);
    switch (step) {
    case FILL_POWEROFF:
        fill_number(page, POWEROFF_SETTING, phase);
        break;
    case FILL_CMDSYS:
        fill_choice(page, CMDSYS_SETTING, phase);
        break;
    case FILL_AUTOSLEEP:
        fill_number(page, AUTOSLEEP_SETTING, phase);
        break;
    case FILL_AUTOSLEEP_OFF:
        fill_sleep_off(page, phase);
        break;
    case FILL_POWERSAVE:
        fill_choice(page, POWERSAVE_SETTING, phase);
        break;
    case FILL_DEVNAME:
        fill_devname(page, phase);
        break;
    case FILL_PIN_STATE:
        fill_pin_state(page, phase);
        break;
    case FILL_FIND:
        fill_choice(page, FIND_SETTING, phase);
        break;
    case FILL_ADDRESS:
        fill_address(page, phase);
        break;
    }
}
