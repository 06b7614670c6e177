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
    const int ok = tgfilo_read(0, port_name, buf, len, &n, timeout_ms) != 0;
    if (count)
        *count = n;
    return ok;
}
