#include "settings/messages.h"

#include "resources/resource.h"

void load_text(UINT id, char out[TEXT_MAX])
{
    // Emptied first, so a failed load leaves an empty text.
    out[0] = '\0';
    LoadStringA(g_app.resources, id, out, TEXT_MAX);
}

int show_formatted(HWND owner, UINT id, DWORD error_code, UINT icon)
{
    char format[TEXT_MAX];
    // wsprintfA writes up to 1024 characters, whatever the format's length.
    char text[1025];
    load_text(id, format);
    wsprintfA(text, format, error_code);
    return MessageBoxA(owner, text, NULL, icon);
}

int show_error_text(HWND owner, UINT id)
{
    char text[TEXT_MAX];
    load_text(id, text);
    return MessageBoxA(owner, text, NULL, MB_ICONERROR);
}

int show_information(HWND owner, UINT id, UINT buttons)
{
    char text[TEXT_MAX];
    char caption[TEXT_MAX];
    load_text(id, text);
    load_text(IDS_CAPTION, caption);
    return MessageBoxA(owner, text, caption, buttons | MB_ICONINFORMATION);
}

int show_change_done(HWND page, INT_PTR result)
{
    // Every result but IDOK gets the serial text, even the 0 of a failed change, so callers must
    // rule failures out first.
    return show_information(page, result == IDOK ? IDS_CHANGE_DONE : IDS_CHANGE_DONE_SERIAL, MB_OK);
}
