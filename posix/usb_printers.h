// USB printer-class devices (/dev/usb/lpN) and the IEEE 1284 device ID
// the kernel shows for each in sysfs. Linux only: a port to another system
// replaces linux_usb_printers.cpp alone.
#ifndef VX318UT_POSIX_USB_PRINTERS_H
#define VX318UT_POSIX_USB_PRINTERS_H

#include <string>
#include <vector>

#include "posix/device_id.h"

// The system's sysfs, which tests replace by a tree of their own.
extern const char SYSFS_ROOT[];

struct UsbPrinterDevice {
    std::string path;       // /dev/usb/lp0
    std::string device_id;  // MFG:...;MDL:...;SN:...; or "" when it cannot be read whole
};

// The devices under sysfs_root, in the order of their numbers.
std::vector<UsbPrinterDevice> usb_printer_devices(const std::string &sysfs_root);

#endif
