// The serial device a queue's port name stands for.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "win32/link.h"

namespace {

// Every device is named in the device namespace, where COM10 and above are
// ports too; the name ends before the colon of a queue's port name.
TEST(SerialDeviceName, AliasDropsTwoLettersBothTakeTheDeviceNamespace)
{
    const struct {
        PortKind kind;
        const char *port;
        const char *device;
    } cases[] = {
        {PORT_ALIAS_COM, "TGCOM12", "\\\\.\\COM12"},
        {PORT_ALIAS_COM, "TGCOM5", "\\\\.\\COM5"},
        {PORT_COM, "COM2:", "\\\\.\\COM2"},
        {PORT_COM, "COM12:", "\\\\.\\COM12"},
        {PORT_COM, "COM6", "\\\\.\\COM6"},
    };
    for (const auto &c : cases) {
        char out[TEXT_MAX];
        std::memset(out, 'x', sizeof out);
        serial_device_name(c.kind, c.port, out);
        EXPECT_STREQ(c.device, out) << c.port;
    }
    // A name too long for the buffer is cut, never overrun.
    char out[TEXT_MAX + 8];
    std::memset(out, 'x', sizeof out);
    serial_device_name(PORT_COM, std::string(400, 'C').c_str(), out);
    EXPECT_EQ(static_cast<size_t>(TEXT_MAX) - 1, std::strlen(out));
    EXPECT_EQ('x', out[TEXT_MAX]);
}

}  // namespace
