// The printer-class devices and their device IDs, read from a sysfs tree of
// the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "posix/usb_printers.h"
#include "sysfs_tree.h"

namespace {

TEST(UsbPrinters, ListsThePrinterClassDevicesInTheirNumbersOrderWithTheirIds)
{
    SysfsTree tree;
    tree.add("lp10", "MFG:Other;MDL:X;\n");
    tree.add("lp1", "MFG:Quillon;MDL:VX-318;SN:Q1;\n");
    tree.add("lp0", "MFG:Quillon;MDL:VX-318;SN:Q0;");
    tree.add("lp2", std::string("MFG:Quillon;MDL:VX-318\x01;", 24));
    tree.add("lp3", std::string(1100, 'A'));
    tree.add_without_id("lp4");
    tree.add("hiddev0", "MFG:Quillon;MDL:VX-318;");
    tree.add("lpx", "MFG:Quillon;MDL:VX-318;");

    std::vector<UsbPrinterDevice> devices = usb_printer_devices(tree.root());
    std::vector<std::pair<std::string, std::string>> seen;
    for (const UsbPrinterDevice &device : devices) seen.emplace_back(device.path, device.device_id);
    std::vector<std::pair<std::string, std::string>> expected = {
        {"/dev/usb/lp0", "MFG:Quillon;MDL:VX-318;SN:Q0;"},
        {"/dev/usb/lp1", "MFG:Quillon;MDL:VX-318;SN:Q1;"},
        {"/dev/usb/lp2", ""},
        {"/dev/usb/lp3", ""},
        {"/dev/usb/lp4", ""},
        {"/dev/usb/lp10", "MFG:Other;MDL:X;"},
    };
    EXPECT_EQ(expected, seen);
}

TEST(UsbPrinters, NoneWithoutThePrinterClass)
{
    EXPECT_TRUE(usb_printer_devices("/nonexistent-sysfs").empty());
}

TEST(DeviceId, FieldsByKeyWithoutRegardToCase)
{
    struct Case {
        const char *id;
        const char *key;
        const char *field;
    } cases[] = {
        {"MFG:Quillon;MDL:VX-318;SN:Q1;", "MDL", "VX-318"},
        {"MFG:Quillon;MDL:VX-318;SN:Q1;", "mdl", "VX-318"},
        {"MFG:Quillon; MDL : VX-318 ;SN:Q1", "SN", "Q1"},
        {"MFG:Quillon;MDL:VX-318;", "SN", ""},
        {"MFG:Quillon;CMD:ESC:POS;", "CMD", "ESC:POS"},
        {"MFGX:Quillon;", "MFG", ""},
        {"", "MFG", ""},
    };
    for (const Case &c : cases) EXPECT_EQ(c.field, device_id_field(c.id, c.key)) << c.id << " " << c.key;
}

TEST(DeviceId, IdentityAsAUsbUriNamesIt)
{
    struct Case {
        const char *id;
        const char *make, *model, *serial;
    } cases[] = {
        {"MFG:Quillon;MDL:VX-318;SN:Q1;", "Quillon", "VX-318", "Q1"},
        {"MANUFACTURER:Quillon;MODEL:VX-318;SERIALNUMBER:Q2;MFG:Other;", "Quillon", "VX-318", "Q2"},
        {"MFG:Quillon;MDL:Quillon VX-318;SERN:Q3;", "Quillon", "VX-318", "Q3"},
        {"MFG:Quillon;MDL:QuillonVX;", "Quillon", "QuillonVX", ""},
    };
    for (const Case &c : cases) {
        UsbIdentity identity = usb_identity(c.id);
        EXPECT_EQ(c.make, identity.make) << c.id;
        EXPECT_EQ(c.model, identity.model) << c.id;
        EXPECT_EQ(c.serial, identity.serial) << c.id;
    }
}

TEST(DeviceId, AVx318ByItsMakeAndModel)
{
    struct Case {
        const char *id;
        bool vx318;
    } cases[] = {
        {"MFG:Quillon;MDL:VX-318;SN:Q1;", true},
        {"MFG:Quillon Industries;MDL:VX-318;", true},
        {"MFG:Quillon;MDL:Quillon VX-318;", true},
        {"MFG:QUILLON;MDL:vx-318;", true},
        {"MFG:Quillon;MDL:VX-3180;", false},
        {"MFG:Quillon;MDL:VX-319;", false},
        {"MFG:Other;MDL:VX-318;", false},
        {"", false},
    };
    for (const Case &c : cases) EXPECT_EQ(c.vx318, is_vx318_device(c.id)) << c.id;
}

}  // namespace
