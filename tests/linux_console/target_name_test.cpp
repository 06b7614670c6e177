// A printer's name on Linux: device paths by their folder, usb:PATH, and
// every other name a CUPS queue's.
#include <gtest/gtest.h>

#include "console/posix/target_name.h"

namespace {

TEST(LinuxTargetName, DevicesByPathAndQueuesByName)
{
    const struct {
        const char *name;
        bool is_device;
        DeviceKind kind;
        const char *path;
    } CASES[] = {
        {"/dev/ttyS0", true, DEVICE_SERIAL, "/dev/ttyS0"},
        {"/dev/ttyUSB0", true, DEVICE_SERIAL, "/dev/ttyUSB0"},
        {"/dev/rfcomm0", true, DEVICE_SERIAL, "/dev/rfcomm0"},
        {"/dev/usb/lp0", true, DEVICE_USB_CLASS, "/dev/usb/lp0"},
        {"usb:/tmp/printer", true, DEVICE_USB_CLASS, "/tmp/printer"},
        {"/dev/usblp0", true, DEVICE_SERIAL, "/dev/usblp0"},
        {"Kasse", false, DEVICE_SERIAL, ""},
        {"dev/ttyS0", false, DEVICE_SERIAL, ""},
        {"/tmp/serial", false, DEVICE_SERIAL, ""},
        {"USB:/dev/usb/lp0", false, DEVICE_SERIAL, ""},
    };
    for (const auto &c : CASES) {
        const TargetName t = target_of_name(c.name);
        EXPECT_EQ(t.is_device, c.is_device) << c.name;
        EXPECT_EQ(t.path, c.path) << c.name;
        if (c.is_device) {
            EXPECT_EQ(t.kind, c.kind) << c.name;
        }
    }
}

}  // namespace
