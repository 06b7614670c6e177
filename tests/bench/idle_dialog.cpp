// The bench's yardstick: about the least a Wine dialog program costs to
// start, to hold in memory and to leave idle. One dialog with one button,
// from a template in memory, built and linked as the product is. Given
// "twice", a second one follows the first, as a program's progress dialog
// follows a question.
#include <windows.h>

#include <cstddef>

namespace {

// A dialog template in memory. The item starts on the DWORD boundary after
// the title's terminating zero, so every title has seven characters.
struct alignas(4) DialogTemplate {
    DLGTEMPLATE dialog;
    WORD menu;
    WORD dialog_class;
    WCHAR title[8];
    WORD pad;
    DLGITEMTEMPLATE button;
    WORD button_class[2];
    WCHAR button_text[3];
    WORD creation_data;
};
static_assert(offsetof(DialogTemplate, button) % 4 == 0, "dialog items start on a DWORD boundary");

const DWORD DIALOG_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_CENTER;
const DLGITEMTEMPLATE BUTTON = {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 55, 20, 50, 14, IDOK};

const DialogTemplate FIRST = {
    {DIALOG_STYLE, 0, 1, 0, 0, 160, 60}, 0, 0, L"Bench 1", 0, BUTTON, {0xFFFF, 0x0080}, L"OK", 0,
};
const DialogTemplate SECOND = {
    {DIALOG_STYLE, 0, 1, 0, 0, 160, 60}, 0, 0, L"Bench 2", 0, BUTTON, {0xFFFF, 0x0080}, L"OK", 0,
};

INT_PTR CALLBACK idle_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM)
{
    if (msg == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return msg == WM_INITDIALOG;
}

INT_PTR show(HINSTANCE instance, const DialogTemplate &dialog)
{
    return DialogBoxIndirectParamA(instance, &dialog.dialog, NULL, idle_proc, 0);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int)
{
    show(instance, FIRST);
    if (lstrcmpA(command_line, "twice") == 0)
        show(instance, SECOND);
    return 0;
}
