/*
 * Reads a code with the console's echo off, or one line from a pipe or file, and checks it.
 * read_pin_code sets up the input and take_pin_code does the entries through a reader function.
 * The console's handle and old mode are kept in two shared variables, so that pin_entry_may_end
 * can restore the echo from another thread.
 */
#include "console/pin_entry.h"

#include <stdio.h>
#include <string.h>

#include "protocol/commands.h"
#include "protocol/input_rules.h"

namespace {

// The console whose echo is off while the code is typed, and its mode
// before: set before the echo goes off, cleared once it is back.
HANDLE volatile s_hidden_input;
// Written before s_hidden_input, which acts as the flag: whoever sees a handle there finds the
// mode ready.
DWORD volatile s_mode_before;

struct StdInput {
    HANDLE handle;
    bool console;
    int prompts;  // how many lines have been asked for
};

// One line without a copy in any buffer of the C library.
int read_input_line(void *context, char out[TEXT_MAX])
{
    StdInput &in = *static_cast<StdInput *>(context);
    if (in.console)
        fputs(in.prompts++ == 0 ? "PIN code: " : "\nPIN code again: ", stderr);
    DWORD length = 0;
    bool any = false;
    for (;;) {
        char c = 0;
        DWORD got = 0;
        const BOOL ok = in.console ? ReadConsoleA(in.handle, &c, 1, &got, NULL)
                                   : ReadFile(in.handle, &c, 1, &got, NULL);
        if (!ok || got == 0)
            break;
        any = true;
        if (c == '\n')
            break;
        // Characters beyond the buffer are read and dropped, so the rest of a long line is not
        // taken for the second entry.
        if (c != '\r' && length < TEXT_MAX - 1)
            out[length++] = c;
    }
    out[length] = '\0';
    return any ? 1 : 0;
}

}  // namespace

PinEntry take_pin_code(PinLineReader read, void *context, bool twice, char pin[TEXT_MAX])
{
    // Makes the code an empty text should the reader store nothing.
    pin[0] = '\0';
    read(context, pin);
    PinEntry entry = PIN_ENTERED;
    if (twice) {
        char again[TEXT_MAX] = {};
        read(context, again);
        if (strcmp(pin, again) != 0)
            entry = PIN_MISMATCH;
        wipe(again, sizeof again);
    }
    // The rules are checked only when the entries agree, so a mismatch is reported as such even if
    // both break the rules.
    if (entry == PIN_ENTERED) {
        const TextVerdict verdict = check_pin_code(pin);
        if (verdict == TEXT_BAD_LENGTH)
            entry = PIN_BAD_LENGTH;
        else if (verdict == TEXT_BAD_CHAR)
            entry = PIN_BAD_CHAR;
    }
    if (entry != PIN_ENTERED)
        wipe(pin, TEXT_MAX);
    return entry;
}

PinEntry read_pin_code(char pin[TEXT_MAX])
{
    StdInput in = {GetStdHandle(STD_INPUT_HANDLE), false, 0};
    DWORD mode = 0;
    // GetConsoleMode fails for a pipe or a file, which is how a console is told apart.
    in.console = GetConsoleMode(in.handle, &mode) != 0;
    if (in.console) {
        s_mode_before = mode;
        s_hidden_input = in.handle;
        SetConsoleMode(in.handle, mode & ~ENABLE_ECHO_INPUT);
    }
    const PinEntry entry = take_pin_code(read_input_line, &in, in.console, pin);
    if (in.console) {
        fputs("\n", stderr);
        SetConsoleMode(in.handle, mode);
        s_hidden_input = NULL;
    }
    return entry;
}

void pin_entry_may_end(void)
{
    const HANDLE input = s_hidden_input;
    if (input)
        SetConsoleMode(input, s_mode_before);
}
