#include "link/port_redirect.h"

#include "link/queue_info.h"
#include "state/app_state.h"

namespace {

const char FILE_PORT[] = "FILE:";

}  // namespace

int set_queue_port(const char *printer_name, const char *port_name)
{
    // The Windows 95 family lets the program open a serial port that a queue
    // prints to, so its queues are left as they are.
    if (g_app.platform == 1)
        return 1;

    PRINTER_DEFAULTSA defaults = {NULL, NULL, PRINTER_ALL_ACCESS};
    QueueInfo queue(printer_name, &defaults);
    if (queue.info() == NULL)
        return 0;
    // Everything else goes back exactly as it was read.
    queue.info()->pPortName = const_cast<char *>(port_name);
    return SetPrinterA(queue.handle(), 2, reinterpret_cast<BYTE *>(queue.info()), 0) ? 1 : 0;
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
