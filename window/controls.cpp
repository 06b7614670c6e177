#include "window/controls.h"

#include <commctrl.h>
#include <string.h>

#include "core/choices.h"
#include "core/input_rules.h"
#include "resources/resource.h"
#include "session/settings_table.h"
#include "win32/heap_block.h"
#include "window/messages.h"
#include "window/page_operations.h"
#include "window/pages.h"
#include "window/setting_controls.h"
#include "window/shown_settings.h"

void fill_number_input(HWND page, const NumberSetting &s)
{
    const SettingControls &controls = controls_of(s.setting);
    SendDlgItemMessageA(page, controls.spin, UDM_SETRANGE, 0, MAKELPARAM(255, 0));
    SetDlgItemInt(page, controls.input, 0, FALSE);
}

void show_number(HWND page, const NumberSetting &s, bool into_field)
{
    const SettingControls &controls = controls_of(s.setting);
    const ShownSettings &shown = shown_settings(page);
    const SettingValue &current = shown.values[s.setting];
    if (!current.known) {
        SetDlgItemTextA(page, controls.display, shown.placeholder);
        return;
    }
    SetDlgItemInt(page, controls.display, current.number, FALSE);
    if (into_field)
        SetDlgItemInt(page, controls.input, current.number, FALSE);
}

void read_number(HWND page, const NumberSetting &s)
{
    read_into_record(page, s.setting);
    show_number(page, s, true);
}

// The whole text, however long: a cut one could pass for another number.
static int typed_number(HWND page, const NumberSetting &s, DWORD *value)
{
    HWND field = GetDlgItem(page, controls_of(s.setting).input);
    const int length = GetWindowTextLengthA(field) + 1;
    HeapBlock text(static_cast<SIZE_T>(length));
    if (text.get())
        GetWindowTextA(field, text.get(), length);
    std::uint32_t number = 0;
    if (text.get() && parse_byte_number(text.get(), &number)) {
        *value = number;
        return 1;
    }
    // The field has the focus before the box opens, so that the window,
    // which gives the focus back to where it was when it lost it, gives it
    // to the field too when Wine activates it again only after the box.
    SetFocus(field);
    show_error_text(page, IDS_NUMBER_RANGE);
    SetFocus(field);
    SendMessageA(field, EM_SETSEL, 0, -1);
    return 0;
}

// The field keeps what the user typed; the display shows what the printer
// took.
void send_number(HWND page, const NumberSetting &s)
{
    DWORD value = 0;
    if (!typed_number(page, s, &value))
        return;
    ChangeRequest request(s.setting);
    request.number = value;
    const INT_PTR result = send_request(page, request);
    const bool known = shown_settings(page).values[s.setting].known;
    if (known && result == RESULT_STOPPED)
        return;
    show_number(page, s, false);
    if (known)
        show_change_done(page, result);
}

// The entry of the list that VALUE stands for, -1 for none or an unknown
// value.
static int choice_entry_of(const ChoiceSetting &s, const SettingValue &value)
{
    const SettingRow &row = setting_row(s.setting);
    return value.known ? choice_entry(row.choices, row.choice_count, value.number) : -1;
}

void fill_choices(HWND page, const ChoiceSetting &s)
{
    const SettingControls &controls = controls_of(s.setting);
    char (&labels)[LABELS_MAX][TEXT_MAX] = shown_settings(page).labels[s.setting];
    HWND list = GetDlgItem(page, controls.input);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < controls.label_count; ++i) {
        load_text(controls.labels[i], labels[i]);
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(labels[i]));
    }
    SendMessageA(list, CB_SETCURSEL, 0, 0);
}

void show_choice(HWND page, const ChoiceSetting &s)
{
    const SettingControls &controls = controls_of(s.setting);
    const ShownSettings &shown = shown_settings(page);
    const int entry = choice_entry_of(s, shown.values[s.setting]);
    if (entry < 0) {
        SetDlgItemTextA(page, controls.display, shown.placeholder);
        return;
    }
    const char *label = shown.labels[s.setting][entry];
    SetDlgItemTextA(page, controls.display, label);
    // An exact match: labels may begin alike.
    const LRESULT index = SendDlgItemMessageA(page, controls.input, CB_FINDSTRINGEXACT,
                                              static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(label));
    if (index != CB_ERR)
        SendDlgItemMessageA(page, controls.input, CB_SETCURSEL, index, 0);
}

void read_choice(HWND page, const ChoiceSetting &s)
{
    read_into_record(page, s.setting);
    show_choice(page, s);
}

static DWORD chosen_value(HWND page, const ChoiceSetting &s)
{
    const SettingControls &controls = controls_of(s.setting);
    char text[TEXT_MAX];
    GetDlgItemTextA(page, controls.input, text, TEXT_MAX);
    const char (&labels)[LABELS_MAX][TEXT_MAX] = shown_settings(page).labels[s.setting];
    int entry = -1;
    for (int i = 0; i < controls.label_count && entry < 0; ++i) {
        if (strcmp(labels[i], text) == 0)
            entry = i;
    }
    const SettingRow &row = setting_row(s.setting);
    return choice_value(row.choices, row.choice_count, entry);
}

void send_choice(HWND page, const ChoiceSetting &s)
{
    ChangeRequest request(s.setting);
    request.number = chosen_value(page, s);
    shown_settings(page).values[s.setting].known = false;
    const INT_PTR result = send_request(page, request);
    const bool known = choice_entry_of(s, shown_settings(page).values[s.setting]) >= 0;
    if (!known && result == RESULT_STOPPED)
        return;
    show_choice(page, s);
    if (known)
        show_change_done(page, result);
}
