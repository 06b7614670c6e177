#include "console/pin_entry.h"

#include <windows.h>

#include <string.h>

namespace {

// The console whose echo is off while the code is typed, and its mode
// before: set before the echo goes off, cleared once it is back.
HANDLE volatile s_hidden_input;
DWORD volatile s_mode_before;

// The screen of the console the code is typed at, for its prompts.
class ConsoleScreen {
public:
    ConsoleScreen()
        : handle_(CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_EXISTING, 0, NULL))
    {
    }
    ~ConsoleScreen()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    ConsoleScreen(const ConsoleScreen &) = delete;
    ConsoleScreen &operator=(const ConsoleScreen &) = delete;

    void write(const char *text) const
    {
        DWORD written = 0;
        WriteConsoleA(handle_, text, static_cast<DWORD>(strlen(text)), &written, NULL);
    }

private:
    HANDLE handle_;
};

struct StdInput {
    HANDLE handle;
    const ConsoleScreen *screen;  // NULL unless the input is a console
    int prompts;                  // how many lines have been asked for
};

int read_input_byte(void *context, char *c)
{
    const StdInput &in = *static_cast<const StdInput *>(context);
    DWORD got = 0;
    const BOOL ok = in.screen ? ReadConsoleA(in.handle, c, 1, &got, NULL) : ReadFile(in.handle, c, 1, &got, NULL);
    return ok && got == 1;
}

// One line without a copy in any buffer of the C library.
int read_input_line(void *context, char out[PIN_LINE_SIZE])
{
    StdInput &in = *static_cast<StdInput *>(context);
    if (in.screen)
        in.screen->write(pin_prompt(in.prompts++));
    return pin_line_from(read_input_byte, context, out);
}

}  // namespace

PinEntry read_pin_code(char pin[PIN_LINE_SIZE])
{
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (!GetConsoleMode(input, &mode)) {
        StdInput piped = {input, NULL, 0};
        return take_pin_code(read_input_line, &piped, false, pin);
    }
    const ConsoleScreen screen;
    StdInput in = {input, &screen, 0};
    s_mode_before = mode;
    s_hidden_input = input;
    SetConsoleMode(input, mode & ~ENABLE_ECHO_INPUT);
    const PinEntry entry = take_pin_code(read_input_line, &in, true, pin);
    screen.write("\n");
    SetConsoleMode(input, mode);
    s_hidden_input = NULL;
    return entry;
}

bool pin_input_waits(void)
{
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD waiting = 0;
    return GetFileType(input) == FILE_TYPE_PIPE && PeekNamedPipe(input, NULL, 0, NULL, &waiting, NULL)
           && waiting == 0;
}

void pin_entry_may_end(void)
{
    const HANDLE input = s_hidden_input;
    if (input)
        SetConsoleMode(input, s_mode_before);
}
