#include "win32/link.h"

#include "session/port_name.h"

namespace {

// The time of one printer's line: the system's, less what its calls waited
// while another printer's call was in the library, so that its replies are
// given their whole budgets of its own time, and are late only once those
// have passed. Its waits are the system's.
class PortClock : public Clock {
public:
    std::uint32_t now() override { return GetTickCount() - waited_; }
    void wait(std::uint32_t ms) override { Sleep(ms); }
    void add_wait(DWORD ms) { waited_ += ms; }

private:
    std::uint32_t waited_ = 0;
};

// The port library on one port name. It can drop nothing at once: what
// waits in it goes by the line's drain.
class PortLibrary : public LinkTransport {
public:
    PortLibrary(const char *port_name, PortClock &clock) : clock_(clock)
    {
        lstrcpynA(port_name_, port_name, QUEUE_NAME_MAX);
    }
    const char *port_name() const { return port_name_; }

    int write(const unsigned char *bytes, std::uint32_t len, std::uint32_t timeout_ms) override
    {
        DWORD waited = 0;
        const int ok = portlib_write(port_name_, bytes, len, timeout_ms, &waited);
        clock_.add_wait(waited);
        return ok;
    }
    int read(unsigned char *dst, std::uint32_t want, std::uint32_t budget_ms, std::uint32_t *count) override
    {
        DWORD n = 0;
        DWORD waited = 0;
        const int ok = portlib_read(port_name_, dst, want, &n, budget_ms, &waited);
        clock_.add_wait(waited);
        *count = n;
        return ok;
    }
    void discard() override {}

private:
    char port_name_[QUEUE_NAME_MAX];
    PortClock &clock_;
};

// The line of one port, kept for the rest of the run in a list of those
// used so far.
struct PortLine {
    PortClock clock;
    PortLibrary library;
    Line line;
    PortLine *next;
    PortLine(const char *port_name, PortLine *after)
        : library(port_name, clock), line(line_on(library, clock)), next(after)
    {
    }
    PortLine(const PortLine &) = delete;
    PortLine &operator=(const PortLine &) = delete;
};

bool same_port(const char *a, const char *b)
{
    return folded_port_name(a) == folded_port_name(b);
}

SRWLOCK s_lines_lock = SRWLOCK_INIT;
PortLine *s_lines = nullptr;

}  // namespace

Line &usb_line(const char *port_name)
{
    AcquireSRWLockExclusive(&s_lines_lock);
    PortLine *found = s_lines;
    while (found && !same_port(found->library.port_name(), port_name))
        found = found->next;
    if (!found)
        found = s_lines = new PortLine(port_name, s_lines);
    ReleaseSRWLockExclusive(&s_lines_lock);
    return found->line;
}
