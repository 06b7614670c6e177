#include "app/port_redirect.h"

#include <windows.h>
#include <winspool.h>

#include "app/app_state.h"

namespace {

// The queue stays open for one call only; ClosePrinter on every path.
struct QueueHandle {
    HANDLE h = NULL;
    QueueHandle() = default;
    QueueHandle(const QueueHandle &) = delete;
    QueueHandle &operator=(const QueueHandle &) = delete;
    ~QueueHandle()
    {
        if (h != NULL)
            ClosePrinter(h);
    }
};

struct ZeroedBuffer {
    BYTE *p;
    explicit ZeroedBuffer(DWORD size)
        : p(static_cast<BYTE *>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size))) {}
    ZeroedBuffer(const ZeroedBuffer &) = delete;
    ZeroedBuffer &operator=(const ZeroedBuffer &) = delete;
    ~ZeroedBuffer()
    {
        if (p != NULL)
            HeapFree(GetProcessHeap(), 0, p);
    }
};

const char FILE_PORT[] = "FILE:";

}  // namespace

int set_queue_port(const char *printer_name, const char *port_name)
{
    // The Windows 95 family lets the program open a serial port that a queue
    // prints to, so its queues are left as they are.
    if (g_app.platform == 1)
        return 1;

    PRINTER_DEFAULTSA defaults = {NULL, NULL, PRINTER_ALL_ACCESS};
    QueueHandle queue;
    if (!OpenPrinterA(const_cast<char *>(printer_name), &queue.h, &defaults)) {
        queue.h = NULL;
        return 0;
    }

    DWORD needed = 0;
    GetPrinterA(queue.h, 2, NULL, 0, &needed);
    ZeroedBuffer buffer(needed);
    if (buffer.p == NULL)
        return 0;
    if (!GetPrinterA(queue.h, 2, buffer.p, needed, &needed))
        return 0;

    PRINTER_INFO_2A *info = reinterpret_cast<PRINTER_INFO_2A *>(buffer.p);
    info->pPortName = const_cast<char *>(port_name);
    return SetPrinterA(queue.h, 2, buffer.p, 0) ? 1 : 0;
}

void switch_port_to_file(void)
{
    if (g_app.port_kind == PORT_COM)
        set_queue_port(g_app.printer_name, FILE_PORT);
}

void restore_port(void)
{
    if (g_app.port_kind == PORT_COM)
        set_queue_port(g_app.printer_name, g_app.port_name);
}
