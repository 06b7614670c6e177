#include "posix/usb_printers.h"

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <utility>

const char SYSFS_ROOT[] = "/sys";

namespace {

// The longest device ID the kernel's printer driver keeps.
const std::string::size_type DEVICE_ID_MOST = 1024;

struct DirCloser {
    void operator()(DIR *dir) const { closedir(dir); }
};

// "lp" and a number, as the kernel names the printer-class devices.
bool is_printer_name(const std::string &name)
{
    return name.size() > 2 && name.compare(0, 2, "lp") == 0 &&
           name.find_first_not_of("0123456789", 2) == std::string::npos && name.size() <= 6;
}

// The ID whole, or "" when it is longer than the kernel keeps or carries
// anything but printable ASCII (a trailing line end aside).
std::string checked_device_id(std::string text)
{
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (text.size() > DEVICE_ID_MOST) return "";
    bool printable = std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
    return printable ? text : "";
}

std::string device_id_of(const std::string &sysfs_root, const std::string &name)
{
    std::ifstream file(sysfs_root + "/class/usbmisc/" + name + "/device/ieee1284_id", std::ios::binary);
    if (!file) return "";
    std::string text(DEVICE_ID_MOST + 2, '\0');
    file.read(&text[0], static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::string::size_type>(file.gcount()));
    return checked_device_id(text);
}

}  // namespace

std::vector<UsbPrinterDevice> usb_printer_devices(const std::string &sysfs_root)
{
    std::vector<UsbPrinterDevice> devices;
    std::unique_ptr<DIR, DirCloser> dir(opendir((sysfs_root + "/class/usbmisc").c_str()));
    if (!dir) return devices;
    while (dirent *entry = readdir(dir.get())) {
        std::string name = entry->d_name;
        if (is_printer_name(name)) devices.push_back({"/dev/usb/" + name, device_id_of(sysfs_root, name)});
    }
    std::sort(devices.begin(), devices.end(), [](const UsbPrinterDevice &a, const UsbPrinterDevice &b) {
        return std::make_pair(a.path.size(), a.path) < std::make_pair(b.path.size(), b.path);
    });
    return devices;
}
