#include "window/page_operations.h"
#include "window/pages.h"
#include "window/pin_confirmation.h"
#include "window/shown_settings.h"

#include "core/commands.h"
#include "core/input_rules.h"
#include "resources/resource.h"
#include "win32/app_state.h"
#include "window/messages.h"

namespace {

// 1 when the typed text keeps its rules; else its message is shown.
int accepted(HWND page, TextVerdict verdict, UINT bad_length, UINT bad_char)
{
    if (verdict == TEXT_OK)
        return 1;
    show_error_text(page, verdict == TEXT_BAD_LENGTH ? bad_length : bad_char);
    return 0;
}

void read_devname(HWND page)
{
    read_into_record(page, SETTING_DEVNAME);
    SetDlgItemTextA(page, IDC_P3_DEVNAME_SHOW, shown_text(shown_settings(page), SETTING_DEVNAME));
}

// FALSE when the name is refused, which the page's WM_COMMAND then returns.
INT_PTR send_devname(HWND page)
{
    ChangeRequest request(SETTING_DEVNAME);
    GetDlgItemTextA(page, IDC_P3_DEVNAME_EDIT, request.text, sizeof request.text);
    if (!accepted(page, check_device_name(request.text), IDS_DEVNAME_BAD_LENGTH,
                  IDS_DEVNAME_BAD_CHAR))
        return FALSE;
    const INT_PTR result = send_request(page, request);
    const ShownSettings &shown = shown_settings(page);
    if (result == 0) {
        SetDlgItemTextA(page, IDC_P3_DEVNAME_SHOW, shown.placeholder);
    } else if (result != RESULT_STOPPED) {
        SetDlgItemTextA(page, IDC_P3_DEVNAME_SHOW, shown_text(shown, SETTING_DEVNAME));
        show_change_done(page, result);
    }
    return TRUE;
}

void enable_pin_field(HWND page, BOOL enable)
{
    EnableWindow(GetDlgItem(page, IDC_P3_PIN_EDIT), enable);
}

void read_pin_state(HWND page)
{
    read_into_record(page, SETTING_PIN);
    show_pin_state(page);
}

// The PIN code entered is a secret: it lives only until its change ends,
// in its request and in its field, whatever the end. This clears the field.
class PinFieldHolder {
public:
    explicit PinFieldHolder(HWND page) : page_(page) {}
    ~PinFieldHolder() { SetDlgItemTextA(page_, IDC_P3_PIN_EDIT, ""); }
    PinFieldHolder(const PinFieldHolder &) = delete;
    PinFieldHolder &operator=(const PinFieldHolder &) = delete;

private:
    HWND page_;
};

// 1 with the state the user chose in *state: 0 with a PIN code, 1 without.
// Neither button is chosen after a PIN state that could not be read; the
// user is then asked to choose, and 0 given: a send must never remove a
// PIN code that nobody chose to remove.
int chosen_pin_state(HWND page, DWORD *state)
{
    if (IsDlgButtonChecked(page, IDC_P3_PIN_WITH) == BST_CHECKED) {
        *state = 0;
        return 1;
    }
    if (IsDlgButtonChecked(page, IDC_P3_PIN_WITHOUT) == BST_CHECKED) {
        *state = 1;
        return 1;
    }
    show_error_text(page, IDS_PIN_CHOOSE);
    // Not onto a choice: an automatic radio button that gets the focus from
    // the keyboard checks itself, and that would make the choice for the user.
    SetFocus(GetDlgItem(page, IDC_P3_PIN_SEND));
    return 0;
}

// Without a PIN code, state 1 goes at once and the field is not looked at.
// 1 with the state sent in *state and the progress dialog's result when
// the change ran.
int run_pin_change(HWND page, DWORD *state, INT_PTR *result)
{
    PinFieldHolder field(page);
    ChangeRequest request(SETTING_PIN);
    if (!chosen_pin_state(page, state))
        return 0;
    request.number = *state;
    if (*state == 0) {
        GetDlgItemTextA(page, IDC_P3_PIN_EDIT, request.pin_code, sizeof request.pin_code);
        if (!accepted(page, check_pin_code(request.pin_code), IDS_PIN_BAD_LENGTH, IDS_PIN_BAD_CHAR)
            || !pin_code_confirmed(page, request.pin_code))
            return 0;
    }
    *result = send_request(page, request);
    return 1;
}

void send_pin(HWND page)
{
    DWORD state = 1;
    INT_PTR result = 0;
    if (!run_pin_change(page, &state, &result))
        return;
    const ShownSettings &shown = shown_settings(page);
    if (result == 0) {
        SetDlgItemTextA(page, IDC_P3_PIN_SHOW, shown.placeholder);
    } else if (result != RESULT_STOPPED) {
        SetDlgItemTextA(page, IDC_P3_PIN_SHOW, shown.labels[SETTING_PIN][state == 0 ? 0 : 1]);
        show_change_done(page, result);
    }
}

// A button already in its state is left alone: under Wine telling it again
// redraws it, and a read that finds the state unchanged would pay for
// both buttons. CheckRadioButton would also ask every control of the page
// whether it is in the range.
void set_pin_button(HWND page, int button, UINT state)
{
    if (IsDlgButtonChecked(page, button) != state)
        CheckDlgButton(page, button, state);
}

void choose_pin_button(HWND page, int chosen)
{
    set_pin_button(page, IDC_P3_PIN_WITHOUT, chosen == IDC_P3_PIN_WITHOUT ? BST_CHECKED : BST_UNCHECKED);
    set_pin_button(page, IDC_P3_PIN_WITH, chosen == IDC_P3_PIN_WITH ? BST_CHECKED : BST_UNCHECKED);
}

}  // namespace

void show_pin_state(HWND page)
{
    const ShownSettings &shown = shown_settings(page);
    const SettingValue &current = shown.values[SETTING_PIN];
    if (!current.known) {
        SetDlgItemTextA(page, IDC_P3_PIN_SHOW, shown.placeholder);
        return;
    }
    switch (current.number) {
    case 0:
        enable_pin_field(page, TRUE);
        choose_pin_button(page, IDC_P3_PIN_WITH);
        SetDlgItemTextA(page, IDC_P3_PIN_SHOW, shown.labels[SETTING_PIN][0]);
        break;
    case 1:
        SetDlgItemTextA(page, IDC_P3_PIN_SHOW, shown.labels[SETTING_PIN][1]);
        choose_pin_button(page, IDC_P3_PIN_WITHOUT);
        enable_pin_field(page, FALSE);
        break;
    default:
        SetDlgItemTextA(page, IDC_P3_PIN_SHOW, shown.placeholder);
        break;
    }
}

// Acts only on a button's own click (notification code 0).
INT_PTR CALLBACK page3_proc(HWND page, UINT msg, WPARAM wparam, LPARAM lparam)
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
    case IDC_P3_DEVNAME_READ:
        read_devname(page);
        break;
    case IDC_P3_DEVNAME_SEND:
        return send_devname(page);
    case IDC_P3_PIN_WITHOUT:
        enable_pin_field(page, FALSE);
        break;
    case IDC_P3_PIN_WITH:
        enable_pin_field(page, TRUE);
        break;
    case IDC_P3_PIN_READ:
        read_pin_state(page);
        break;
    case IDC_P3_PIN_SEND:
        send_pin(page);
        break;
    }
    return TRUE;
}
