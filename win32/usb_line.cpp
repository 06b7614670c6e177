#include <map>
#include <memory>
#include <string>

#include "win32/link.h"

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
    PortLibrary(const char *port_name, PortClock &clock) : port_name_(port_name), clock_(clock) {}

    int write(const unsigned char *bytes, std::uint32_t len, std::uint32_t timeout_ms) override
    {
        DWORD waited = 0;
        const int ok = portlib_write(port_name_.c_str(), bytes, len, timeout_ms, &waited);
        clock_.add_wait(waited);
        return ok;
    }
    int read(unsigned char *dst, std::uint32_t want, std::uint32_t budget_ms, std::uint32_t *count) override
    {
        DWORD n = 0;
        DWORD waited = 0;
        const int ok = portlib_read(port_name_.c_str(), dst, want, &n, budget_ms, &waited);
        clock_.add_wait(waited);
        *count = n;
        return ok;
    }
    void discard() override {}

private:
    std::string port_name_;
    PortClock &clock_;
};

struct PortLine {
    PortClock clock;
    PortLibrary library;
    Line line;
    explicit PortLine(const char *port_name) : library(port_name, clock), line(line_on(library, clock)) {}
    PortLine(const PortLine &) = delete;
    PortLine &operator=(const PortLine &) = delete;
};

// Port names are told apart without regard to case, as the system does.
struct IgnoringCase {
    bool operator()(const std::string &a, const std::string &b) const
    {
        return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_LESS_THAN;
    }
};

SRWLOCK s_lines_lock = SRWLOCK_INIT;
std::map<std::string, std::unique_ptr<PortLine>, IgnoringCase> s_lines;

}  // namespace

Line &usb_line(const char *port_name)
{
    AcquireSRWLockExclusive(&s_lines_lock);
    std::unique_ptr<PortLine> &found = s_lines[port_name];
    if (!found)
        found.reset(new PortLine(port_name));
    Line &line = found->line;
    ReleaseSRWLockExclusive(&s_lines_lock);
    return line;
}
