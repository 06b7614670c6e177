#include "window/messages.h"

#include <string.h>

#include "resources/resource.h"
#include "win32/queue_lock.h"
#include "win32/switch_journal.h"

void load_text(UINT id, char out[TEXT_MAX])
{
    out[0] = '\0';
    LoadStringA(g_app.resources, id, out, TEXT_MAX);
}

bool format_takes(const char *format, const char *conversion)
{
    const size_t length = strlen(conversion);
    int taken = 0;
    for (const char *at = strchr(format, '%'); at != NULL; at = strchr(at, '%')) {
        if (at[1] == '%') {
            at += 2;
            continue;
        }
        // Flags, width and precision ask for no argument of their own.
        const char *type = at + 1 + strspn(at + 1, "-#0123456789.");
        if (strncmp(type, conversion + 1, length - 1) != 0 || ++taken > 1)
            return false;
        at = type + length - 1;
    }
    return true;
}

void format_text(UINT id, DWORD error_code, char out[FORMATTED_MAX])
{
    char format[TEXT_MAX];
    load_text(id, format);
    if (format_takes(format, "%lu"))
        wsprintfA(out, format, error_code);
    else
        lstrcpynA(out, format, FORMATTED_MAX);
}

int show_formatted(HWND owner, UINT id, DWORD error_code, UINT icon)
{
    char text[FORMATTED_MAX];
    format_text(id, error_code, text);
    return MessageBoxA(owner, text, NULL, icon);
}

int show_change_failed(HWND owner, UINT id, DWORD error_code, bool unsaved)
{
    if (!unsaved)
        return show_formatted(owner, id, error_code, MB_ICONERROR);
    char text[FORMATTED_MAX + 2 + TEXT_MAX];
    format_text(id, error_code, text);
    char note[TEXT_MAX];
    load_text(IDS_CHANGE_UNSAVED, note);
    wsprintfA(text + lstrlenA(text), "\n\n%s", note);
    return MessageBoxA(owner, text, NULL, MB_ICONERROR);
}

int show_error_text(HWND owner, UINT id)
{
    char text[TEXT_MAX];
    load_text(id, text);
    return MessageBoxA(owner, text, NULL, MB_ICONERROR);
}

static int show_captioned(HWND owner, UINT id, UINT style)
{
    char text[TEXT_MAX];
    char caption[TEXT_MAX];
    load_text(id, text);
    load_text(IDS_CAPTION, caption);
    return MessageBoxA(owner, text, caption, style);
}

int show_information(HWND owner, UINT id, UINT buttons)
{
    return show_captioned(owner, id, buttons | MB_ICONINFORMATION);
}

int show_question(HWND owner, UINT id)
{
    return show_captioned(owner, id, MB_YESNO | MB_ICONQUESTION);
}

int show_change_done(HWND page, INT_PTR result)
{
    return show_information(page, result == IDOK ? IDS_CHANGE_DONE : IDS_CHANGE_DONE_SERIAL, MB_OK);
}

UINT refusal_text(DWORD why)
{
    switch (why) {
    case ERROR_BUSY:
        return IDS_PRINTER_BUSY;
    case LOCK_HELD_BY_OTHER_USER:
        return IDS_LOCK_OTHER_USER;
    case JOURNAL_NOT_WRITABLE:
        return IDS_JOURNAL_UNWRITABLE;
    }
    return 0;
}
