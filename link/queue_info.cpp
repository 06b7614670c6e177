#include "link/queue_info.h"

QueueInfo::QueueInfo(const char *printer_name, PRINTER_DEFAULTSA *defaults)
{
    if (!OpenPrinterA(const_cast<char *>(printer_name), &handle_, defaults)) {
        handle_ = nullptr;
        return;
    }
    buffer_ = fill_spooler_buffer([this](BYTE *buffer, DWORD size, DWORD *needed) {
        return GetPrinterA(handle_, 2, buffer, size, needed) != 0;
    });
    info_ = reinterpret_cast<PRINTER_INFO_2A *>(buffer_);
}

QueueInfo::~QueueInfo()
{
    // info_ points into buffer_, as do the strings GetPrinterA filled in, so one call frees them
    // all.
    std::free(buffer_);
    if (handle_)
        ClosePrinter(handle_);
}
