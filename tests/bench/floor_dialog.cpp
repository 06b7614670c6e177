// The bench's yardstick: about the least a Wine program costs to start,
// hold in memory and leave idle when it does what vx318ut.exe cannot avoid
// doing. It loads the same system modules (the print spooler's winspool.drv
// through its import table, comctl32 version 6 through the same manifest),
// shows a dialog with a tab control in the same font and paints it once
// before its title says it is there. Given "twice", a second dialog follows
// the first, as a program's progress dialog follows a question. Given
// "exchange" and a script, it shows nothing and replays the script's USB
// exchange instead (floor_exchange.h), ending with its microseconds. Given
// "click", a text in hex and a script, it shows a display and its Read
// button, whose click replays the script and writes the text into the
// display, as a read button of the program's does.
#include <windows.h>
#include <commctrl.h>
#include <winspool.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/bench/floor_dialog.h"
#include "tests/bench/floor_exchange.h"

namespace {

// Set only once the dialog has been painted: the bench waits for this title.
const char *const SHOWN_TITLES[2] = {"Bench 1", "Bench 2"};

// Shows DIALOG and paints it, then gives it the title of dialog WHICH.
void show_painted(HWND dialog, LONG_PTR which)
{
    ShowWindow(dialog, SW_SHOW);
    UpdateWindow(dialog);
    SetWindowTextA(dialog, SHOWN_TITLES[which]);
}

// Whether the command ended DIALOG: OK or Cancel.
bool ended_by(HWND dialog, WPARAM wparam)
{
    if (LOWORD(wparam) != IDOK && LOWORD(wparam) != IDCANCEL)
        return false;
    EndDialog(dialog, 0);
    return true;
}

INT_PTR CALLBACK floor_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam)
{
    switch (msg) {
    case WM_INITDIALOG: {
        HWND tab = GetDlgItem(dialog, IDC_FLOOR_TAB);
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char *>("Tab");
        SendMessageA(tab, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        SetWindowLongPtrA(dialog, DWLP_USER, lparam);
        PostMessageA(dialog, WM_APP, 0, 0);
        return TRUE;
    }
    case WM_APP:
        show_painted(dialog, GetWindowLongPtrA(dialog, DWLP_USER));
        return TRUE;
    case WM_COMMAND:
        return ended_by(dialog, wparam);
    default:
        return FALSE;
    }
}

// What the read dialog's button does.
struct ReadButton {
    FloorExchange *exchange;
    std::string text;
};

INT_PTR CALLBACK read_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam)
{
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lparam);
        PostMessageA(dialog, WM_APP, 0, 0);
        return TRUE;
    case WM_APP:
        show_painted(dialog, 0);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wparam) == IDC_FLOOR_READ_BUTTON) {
            ReadButton &button = *reinterpret_cast<ReadButton *>(GetWindowLongPtrA(dialog, DWLP_USER));
            SetDlgItemTextA(dialog, IDC_FLOOR_SHOW, button.exchange->replay() ? button.text.c_str() : "");
            return TRUE;
        }
        return ended_by(dialog, wparam);
    default:
        return FALSE;
    }
}

// COMMAND_LINE: the display's text in hex, a blank and the script.
int show_read(HINSTANCE instance, const char *command_line)
{
    const char *blank = std::strchr(command_line, ' ');
    std::vector<unsigned char> text;
    if (!blank || !floor_hex_bytes(std::string(command_line, blank).c_str(), text))
        return 1;
    FloorExchange exchange(blank + 1);
    if (!exchange.ready())
        return 1;
    ReadButton button = {&exchange, std::string(text.begin(), text.end())};
    DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_FLOOR_READ), nullptr, read_proc,
                    reinterpret_cast<LPARAM>(&button));
    return 0;
}

void show(HINSTANCE instance, int which)
{
    DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_FLOOR), nullptr, floor_proc, which);
}

}  // namespace

// Its import alone loads the spooler's module at start, as the program's
// does; nothing here calls it. Outside the unnamed namespace and volatile,
// so that neither the compiler nor the linker drops the reference.
BOOL(WINAPI *volatile g_spooler_import)(HANDLE) = ClosePrinter;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int)
{
    const char EXCHANGE[] = "exchange ";
    if (std::strncmp(command_line, EXCHANGE, sizeof EXCHANGE - 1) == 0)
        return floor_exchange(command_line + sizeof EXCHANGE - 1);
    const char CLICK[] = "click ";
    if (std::strncmp(command_line, CLICK, sizeof CLICK - 1) == 0)
        return show_read(instance, command_line + sizeof CLICK - 1);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    show(instance, 0);
    if (lstrcmpA(command_line, "twice") == 0)
        show(instance, 1);
    return 0;
}
