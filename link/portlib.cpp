#include "link/link.h"

// tgfilo.dll exports these by ordinal only (1 and 2); the names are ours,
// given in tgfilo.def for the import library.
extern "C" {
__declspec(dllimport) DWORD WINAPI tgfilo_write(DWORD unit, const char *port_name, const void *buf,
                                                DWORD len, DWORD *count, DWORD timeout_ms);
__declspec(dllimport) DWORD WINAPI tgfilo_read(DWORD unit, const char *port_name, void *buf,
                                               DWORD len, DWORD *count, DWORD timeout_ms);
}

int portlib_write(const char *port_name, const void *buf, DWORD len, DWORD timeout_ms)
{
    // The library insists on somewhere to put the count, though a write
    // that succeeds has always handed over the whole command.
    DWORD count = 0;
    return tgfilo_write(0, port_name, buf, len, &count, timeout_ms) != 0;
}

int portlib_read(const char *port_name, void *buf, DWORD len, DWORD *count, DWORD timeout_ms)
{
    DWORD n = 0;
    int ok = tgfilo_read(0, port_name, buf, len, &n, timeout_ms) != 0;
    // A count beyond what was asked says nothing true about the buffer.
    if (!ok || n > len) {
        ok = 0;
        n = 0;
    }
    if (count)
        *count = n;
    return ok;
}

namespace {

// The port library on the port name of its latest use. It can drop nothing
// at once: what waits in it goes by the line's drain.
class PortLibrary : public LinkTransport {
public:
    const char *port_name = "";

    int write(const unsigned char *bytes, std::uint32_t len, std::uint32_t timeout_ms) override
    {
        return portlib_write(port_name, bytes, len, timeout_ms);
    }
    int read(unsigned char *dst, std::uint32_t want, std::uint32_t budget_ms, std::uint32_t *count) override
    {
        DWORD n = 0;
        const int ok = portlib_read(port_name, dst, want, &n, budget_ms);
        *count = n;
        return ok;
    }
    void discard() override {}
};

PortLibrary s_library;
Line s_usb_line = line_on(s_library, tick_clock());

}  // namespace

Line &usb_line(const char *port_name)
{
    s_library.port_name = port_name;
    return s_usb_line;
}
