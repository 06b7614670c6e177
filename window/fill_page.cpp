#include "window/pages.h"

#include "resources/resource.h"
#include "window/messages.h"
#include "window/setting_controls.h"
#include "window/shown_settings.h"
#include "window/sleep_off.h"

namespace {

void fill_number(HWND page, const NumberSetting &s, FillPhase phase)
{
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
    const char *name = shown_text(shown_settings(page), SETTING_DEVNAME);
    SetDlgItemTextA(page, IDC_P3_DEVNAME_SHOW, name);
    if (phase == FILL_READ)
        SetDlgItemTextA(page, IDC_P3_DEVNAME_EDIT, name);
}

// A radio button unchecked loses its tab stop, and a group with none
// checked would have none at all: its first button keeps the one its
// template gives it, so that Tab still reaches the choice.
void keep_tab_stop(HWND button)
{
    SetWindowLongPtrA(button, GWL_STYLE, GetWindowLongPtrA(button, GWL_STYLE) | WS_TABSTOP);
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
        keep_tab_stop(GetDlgItem(page, IDC_P3_PIN_WITHOUT));
        EnableWindow(GetDlgItem(page, IDC_P3_PIN_EDIT), FALSE);
    }
    show_pin_state(page);
}

void fill_address(HWND page, FillPhase phase)
{
    if (phase != FILL_BEFORE)
        SetDlgItemTextA(page, IDC_P4_ADDRESS_SHOW, shown_text(shown_settings(page), SETTING_ADDRESS));
}

// Before a read the value is unknown; a read, or a read after a refusal
// that brought one, gives the value.
void keep_told(HWND page, SettingId setting, const SettingTold &told)
{
    SettingValue &value = shown_settings(page).values[setting];
    if (told.phase == FILL_BEFORE)
        value.known = false;
    else if (told.phase == FILL_READ || (told.phase == FILL_REREAD && told.value->known))
        value = *told.value;
}

}  // namespace

void fill_page(HWND page, WPARAM setting, LPARAM told_param)
{
    const SettingTold &told = *reinterpret_cast<const SettingTold *>(told_param);
    keep_told(page, static_cast<SettingId>(setting), told);
    const FillPhase phase = told.phase;
    switch (setting) {
    case SETTING_POWEROFF:
        fill_number(page, POWEROFF_SETTING, phase);
        break;
    case SETTING_CMDSYS:
        fill_choice(page, CMDSYS_SETTING, phase);
        break;
    case SETTING_AUTOSLEEP:
        fill_number(page, AUTOSLEEP_SETTING, phase);
        break;
    case SETTING_AUTOSLEEP_OFF:
        fill_sleep_off(page, phase);
        break;
    case SETTING_POWERSAVE:
        fill_choice(page, POWERSAVE_SETTING, phase);
        break;
    case SETTING_DEVNAME:
        fill_devname(page, phase);
        break;
    case SETTING_PIN:
        fill_pin_state(page, phase);
        break;
    case SETTING_DEVICEFIND:
        fill_choice(page, FIND_SETTING, phase);
        break;
    case SETTING_ADDRESS:
        fill_address(page, phase);
        break;
    }
}
