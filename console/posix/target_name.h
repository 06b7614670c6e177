// What a printer's name on the command line means on POSIX: a device by
// its path, or a CUPS queue by its name.
#ifndef VX318UT_CONSOLE_POSIX_TARGET_NAME_H
#define VX318UT_CONSOLE_POSIX_TARGET_NAME_H

#include <string>

#include "posix/device_printer.h"

struct TargetName {
    bool is_device;    // else a CUPS queue of that name
    DeviceKind kind;   // a device's kind
    std::string path;  // a device's path
};

// /dev/usb/... or usb:PATH is a USB printer-class device, any other
// /dev/... a serial device (/dev/ttyS0, /dev/ttyUSB0, /dev/rfcomm0), any
// other name a queue.
TargetName target_of_name(const std::string &name);

#endif
