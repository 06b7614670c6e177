// The serial device a queue's port name stands for.
#include <gtest/gtest.h>

#include <cstring>

#include "link/link.h"

namespace {

TEST(SerialDeviceName, AliasDropsTwoLettersPlainIsKept)
{
    const struct {
        PortKind kind;
        const char *port;
        const char *device;
    } cases[] = {
        {PORT_ALIAS_COM, "TGCOM12", "COM12"},
        {PORT_ALIAS_COM, "TGCOM5", "COM5"},
        {PORT_COM, "COM2:", "COM2:"},
        {PORT_COM, "COM6:", "COM6:"},
    };
    for (const auto &c : cases) {
        char out[TEXT_MAX];
        std::memset(out, 'x', sizeof out);
        serial_device_name(c.kind, c.port, out);
        EXPECT_STREQ(c.device, out) << c.port;
    }
}

}  // namespace
