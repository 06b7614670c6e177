// One printer queue opened and its level-2 information read, both released
// on every path out of the caller.
#ifndef VX318UT_WIN32_QUEUE_INFO_H
#define VX318UT_WIN32_QUEUE_INFO_H

#include <windows.h>
#include <winspool.h>

#include <cstdlib>

#include "win32/app_state.h"

// The only printer driver whose queues the programs serve.
extern const char DRIVER_NAME[];
extern const wchar_t DRIVER_NAME_WIDE[];

// Port kind from the beginning of a queue's port name (case-sensitive).
PortKind classify_port(const char *port_name);

// Calls fill(buffer, size, &needed) first to learn the size, then with a
// zero-filled buffer of the size asked for (so that a short read leaves no
// stray pointers behind), and again while the call fails for want of room:
// what the spooler reports can grow between two calls, when a queue is
// added or changed meanwhile. Gives the filled buffer, to be released with
// std::free, or null.
template <class Fill>
BYTE *fill_spooler_buffer(Fill fill)
{
    const int TRIES = 8;
    DWORD needed = 0;
    fill(nullptr, 0, &needed);
    for (int i = 0; i < TRIES && needed != 0; ++i) {
        BYTE *buffer = static_cast<BYTE *>(std::calloc(needed, 1));
        if (!buffer) {
            return nullptr;
        }
        const DWORD size = needed;
        if (fill(buffer, size, &needed)) {
            return buffer;
        }
        std::free(buffer);
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= size) {
            return nullptr;
        }
    }
    return nullptr;
}

// The queue of exactly this name (UTF-8), opened through the wide calls so
// that the spooler sees the name as it is; a name that is not valid UTF-8
// opens nothing.
class QueueInfo {
public:
    // defaults may be null (no data type, no device mode, default access).
    QueueInfo(const char *printer_name, PRINTER_DEFAULTSW *defaults);
    ~QueueInfo();
    QueueInfo(const QueueInfo &) = delete;
    QueueInfo &operator=(const QueueInfo &) = delete;

    HANDLE handle() const { return handle_; }
    // Null when the queue could not be opened or its information not read.
    PRINTER_INFO_2W *info() const { return info_; }

private:
    HANDLE handle_ = nullptr;
    BYTE *buffer_ = nullptr;
    PRINTER_INFO_2W *info_ = nullptr;
};

#endif
