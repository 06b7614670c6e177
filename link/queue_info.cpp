#include "link/queue_info.h"

#include <cstdlib>

QueueInfo::QueueInfo(const char *printer_name, PRINTER_DEFAULTSA *defaults)
{
    if (!OpenPrinterA(const_cast<char *>(printer_name), &handle_, defaults)) {
        handle_ = nullptr;
        return;
    }
    DWORD needed = 0;
    GetPrinterA(handle_, 2, nullptr, 0, &needed);
    if (needed == 0)
        return;
    // Zero-filled, so that a short read never leaves stray pointers behind.
    buffer_ = static_cast<BYTE *>(std::calloc(needed, 1));
    if (buffer_ && GetPrinterA(handle_, 2, buffer_, needed, &needed))
        info_ = reinterpret_cast<PRINTER_INFO_2A *>(buffer_);
}

QueueInfo::~QueueInfo()
{
    std::free(buffer_);
    if (handle_)
        ClosePrinter(handle_);
}
