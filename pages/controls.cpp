#include "pages/controls.h"

#include <commctrl.h>
#include <string.h>

#include <vector>

#include "resources/resource.h"
#include "settings/messages.h"

void fill_byte_input(HWND page, int spin, int field)
{
    SendDlgItemMessageA(page, spin, UDM_SETRANGE, 0, MAKELPARAM(255, 0));
    SetDlgItemInt(page, field, 0, FALSE);
}

void show_number(HWND page, int display, int field, DWORD value)
{
    if (value == VALUE_UNKNOWN) {
        SetDlgItemTextA(page, display, g_app.placeholder);
        return;
    }
    SetDlgItemInt(page, display, value, FALSE);
    if (field != 0)
        SetDlgItemInt(page, field, value, FALSE);
}

int typed_byte(HWND page, int field, DWORD *value)
{
    // The whole text, however long: a cut one could pass for another number.
    HWND edit = GetDlgItem(page, field);
    std::vector<char> text(static_cast<size_t>(GetWindowTextLengthA(edit)) + 1);
    GetWindowTextA(edit, text.data(), static_cast<int>(text.size()));
    std::uint32_t number = 0;
    if (parse_byte_number(text.data(), &number)) {
        *value = number;
        return 1;
    }
    show_error_text(page, IDS_NUMBER_RANGE);
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    return 0;
}

void fill_choices(HWND page, int list, const UINT ids[CHOICE_ENTRIES],
                  char labels[CHOICE_ENTRIES][TEXT_MAX])
{
    HWND combo = GetDlgItem(page, list);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < CHOICE_ENTRIES; ++i) {
        load_text(ids[i], labels[i]);
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(labels[i]));
    }
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
}

int chosen_entry(HWND page, int list, const char labels[CHOICE_ENTRIES][TEXT_MAX])
{
    char text[TEXT_MAX];
    GetDlgItemTextA(page, list, text, TEXT_MAX);
    for (int i = 0; i < CHOICE_ENTRIES; ++i) {
        if (strcmp(labels[i], text) == 0)
            return i;
    }
    return -1;
}

void show_choice(HWND page, int display, int list, const char labels[CHOICE_ENTRIES][TEXT_MAX],
                 const ChoiceValues &choices, DWORD value)
{
    const int entry = choice_entry(choices, value);
    if (entry < 0) {
        SetDlgItemTextA(page, display, g_app.placeholder);
        return;
    }
    SetDlgItemTextA(page, display, labels[entry]);
    // An exact match: labels may begin alike.
    const LRESULT index = SendDlgItemMessageA(page, list, CB_FINDSTRINGEXACT,
                                              static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(labels[entry]));
    if (index != CB_ERR)
        SendDlgItemMessageA(page, list, CB_SETCURSEL, index, 0);
}

void show_choice_change(HWND page, int display, int list,
                        const char labels[CHOICE_ENTRIES][TEXT_MAX], const ChoiceValues &choices,
                        DWORD current, INT_PTR result)
{
    const bool known = choice_entry(choices, current) >= 0;
    if (!known && result == RESULT_STOPPED)
        return;
    show_choice(page, display, list, labels, choices, current);
    if (known)
        show_change_done(page, result);
}

void show_change_done(HWND page, INT_PTR result)
{
    show_information(page, result == IDOK ? IDS_CHANGE_DONE : IDS_CHANGE_DONE_SERIAL, MB_OK);
}
