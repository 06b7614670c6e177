// USB printer-class devices (/dev/usb/lpN) and the IEEE 1284 device ID
// the kernel shows for each in sysfs. Linux only: a port to another system
// replaces linux_usb_printers.cpp alone.
#ifndef VX318UT_POSIX_USB_PRINTERS_H
#define VX318UT_POSIX_USB_PRINTERS_H

#include <string>
#include <vector>

struct UsbPrinterDevice {
    std::string path;       // /dev/usb/lp0
    std::string device_id;  // MFG:...;MDL:...;SN:...;
};

// The devices under sysfs_root (the system's /sys; tests give a tree of
// their own).
std::vector<UsbPrinterDevice> usb_printer_devices(const std::string &sysfs_root);

// A device ID's field by its key (MFG or MANUFACTURER, MDL or MODEL, SN or
// SERIALNUMBER), "" when it has none.
std::string device_id_field(const std::string &device_id, const char *key);

// Whether a device is a VX-318 by its device ID.
bool is_vx318_device(const std::string &device_id);

#endif
