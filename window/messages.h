// Message boxes whose texts come from the resource module.
#ifndef VX318UT_WINDOW_MESSAGES_H
#define VX318UT_WINDOW_MESSAGES_H

#include <windows.h>

#include "win32/app_state.h"

void load_text(UINT id, char out[TEXT_MAX]);

// wsprintfA writes up to 1024 characters, whatever the format's length.
enum { FORMATTED_MAX = 1025 };

// Whether FORMAT asks for no argument but CONVERSION ("%lu"), with any
// flags, width or precision, and for that one at most once; "%%" stands
// for itself. A module that passes for this
// version's may hold texts that ask for more, and a format taken at its
// word would read strings from wherever the missing arguments lie.
bool format_takes(const char *format, const char *conversion);

// String id used as a format with one argument, a system error code; a
// text that asks for anything else is given as it is.
void format_text(UINT id, DWORD error_code, char out[FORMATTED_MAX]);

// format_text in a box with no caption of its own, so the system's default
// one shows.
int show_formatted(HWND owner, UINT id, DWORD error_code, UINT icon);

// A failed change's message, as show_formatted with the error icon; when
// unsaved, followed by the warning that the printer may hold the new value
// without having stored it.
int show_change_failed(HWND owner, UINT id, DWORD error_code, bool unsaved);

// String id shown as it is, error icon, default caption.
int show_error_text(HWND owner, UINT id);

// String id with caption 2500 and the information icon.
int show_information(HWND owner, UINT id, UINT buttons);

// String id with caption 2500, Yes and No, and the question icon.
int show_question(HWND owner, UINT id);

// The message of a port switch refused (win32/port_redirect.h): another
// run holds the printer, another user's process its lock, or the switch
// could not be noted. 0 for any other code.
UINT refusal_text(DWORD why);

// What a page says after a change that went through: 2400 when its dialog
// ended with IDOK, 2403 otherwise.
int show_change_done(HWND page, INT_PTR result);

#endif
