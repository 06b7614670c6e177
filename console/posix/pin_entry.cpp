#include "console/pin_entry.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

// The terminal's settings before the echo went off: set before, cleared
// once the echo is back.
struct termios s_before;
std::atomic<bool> s_hidden(false);

// The terminal the code is typed at, for its prompts: whoever types sees
// them whatever standard error is.
class TerminalScreen {
public:
    TerminalScreen() : fd_(open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC)) {}
    ~TerminalScreen()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    TerminalScreen(const TerminalScreen &) = delete;
    TerminalScreen &operator=(const TerminalScreen &) = delete;

    void write_text(const char *text) const
    {
        if (fd_ >= 0 && write(fd_, text, std::strlen(text)) < 0)
            return;
    }

private:
    int fd_;
};

struct StdInput {
    const TerminalScreen *screen;  // null unless the input is a terminal
    int prompts;                   // how many lines have been asked for
};

int read_input_byte(void *, char *c)
{
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        return got == 1;
    }
}

// One line without a copy in any buffer of the C library.
int read_input_line(void *context, char out[PIN_LINE_SIZE])
{
    StdInput &in = *static_cast<StdInput *>(context);
    if (in.screen)
        in.screen->write_text(pin_prompt(in.prompts++));
    return pin_line_from(read_input_byte, context, out);
}

}  // namespace

PinEntry read_pin_code(char pin[PIN_LINE_SIZE])
{
    struct termios mode;
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &mode) != 0) {
        StdInput piped = {nullptr, 0};
        return take_pin_code(read_input_line, &piped, false, pin);
    }
    const TerminalScreen screen;
    StdInput in = {&screen, 0};
    s_before = mode;
    s_hidden = true;
    struct termios hidden = mode;
    hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
    const PinEntry entry = take_pin_code(read_input_line, &in, true, pin);
    screen.write_text("\n");
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &mode);
    s_hidden = false;
    return entry;
}

bool pin_input_waits(void)
{
    struct stat st;
    if (fstat(STDIN_FILENO, &st) != 0 || !S_ISFIFO(st.st_mode))
        return false;
    struct pollfd p = {STDIN_FILENO, POLLIN, 0};
    return poll(&p, 1, 0) == 0;
}

void pin_entry_may_end(void)
{
    if (s_hidden.exchange(false))
        tcsetattr(STDIN_FILENO, TCSANOW, &s_before);
}
