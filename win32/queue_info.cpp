#include "win32/queue_info.h"

#include <cstring>
#include <string>

#include "win32/wide_text.h"

const char DRIVER_NAME[] = "Quillon VX-318";
const wchar_t DRIVER_NAME_WIDE[] = L"Quillon VX-318";

namespace {

int starts_with(const char *text, const char *prefix, size_t length)
{
    return std::strncmp(text, prefix, length) == 0;
}

}  // namespace

PortKind classify_port(const char *port_name)
{
    if (starts_with(port_name, "USB", 3) || starts_with(port_name, "TGUSB", 5)) {
        return PORT_USB;
    }
    if (starts_with(port_name, "TGCOM", 5)) {
        return PORT_ALIAS_COM;
    }
    if (starts_with(port_name, "COM", 3)) {
        return PORT_COM;
    }
    return PORT_UNSUPPORTED;
}

QueueInfo::QueueInfo(const char *printer_name, PRINTER_DEFAULTSW *defaults)
{
    std::wstring name;
    if (!wide_from_utf8(printer_name, name) || !OpenPrinterW(&name[0], &handle_, defaults)) {
        handle_ = nullptr;
        return;
    }
    buffer_ = fill_spooler_buffer([this](BYTE *buffer, DWORD size, DWORD *needed) {
        return GetPrinterW(handle_, 2, buffer, size, needed) != 0;
    });
    info_ = reinterpret_cast<PRINTER_INFO_2W *>(buffer_);
}

QueueInfo::~QueueInfo()
{
    std::free(buffer_);
    if (handle_)
        ClosePrinter(handle_);
}
