#include "win32/link.h"

#include "win32/modules.h"

const char PORTLIB_FILE[] = "tgfilo.dll";

namespace {

// PORTLIB_FILE for the wide calls.
const wchar_t PORTLIB_FILE_WIDE[] = L"tgfilo.dll";

// tgfilo.dll exports both entry points by ordinal only: 1 writes, 2 reads.
typedef DWORD(WINAPI *PortlibEntry)(DWORD unit, const char *port_name, void *buf, DWORD len,
                                    DWORD *count, DWORD timeout_ms);

PortlibEntry s_write;
PortlibEntry s_read;

PortlibEntry entry(HMODULE module, WORD ordinal)
{
    FARPROC found = GetProcAddress(module, MAKEINTRESOURCEA(ordinal));
    return reinterpret_cast<PortlibEntry>(reinterpret_cast<void (*)(void)>(found));
}

// Takes the entry points of MODULE, which then stays loaded for the rest of
// the run, as every USB exchange needs it; a module without them goes.
int take_entries(HMODULE module)
{
    if (!module)
        return 0;
    PortlibEntry write = entry(module, 1);
    PortlibEntry read = entry(module, 2);
    if (!write || !read) {
        FreeLibrary(module);
        SetLastError(ERROR_PROC_NOT_FOUND);
        return 0;
    }
    s_write = write;
    s_read = read;
    return 1;
}

// Stand for the library's entry points; a call without the library fails
// as one the library refused.
DWORD tgfilo_write(DWORD unit, const char *port_name, const void *buf, DWORD len, DWORD *count,
                   DWORD timeout_ms)
{
    if (!portlib_load())
        return 0;
    return s_write(unit, port_name, const_cast<void *>(buf), len, count, timeout_ms);
}

DWORD tgfilo_read(DWORD unit, const char *port_name, void *buf, DWORD len, DWORD *count,
                  DWORD timeout_ms)
{
    if (!portlib_load())
        return 0;
    return s_read(unit, port_name, buf, len, count, timeout_ms);
}

}  // namespace

int portlib_load(void)
{
    return (s_write && s_read) || take_entries(load_beside_program(PORTLIB_FILE));
}

int portlib_load_from_system_folder(void)
{
    return (s_write && s_read) || take_entries(load_from_system_folder(PORTLIB_FILE_WIDE));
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
