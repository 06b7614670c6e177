// Device URIs resolved to devices, without a CUPS server: the URI's text
// alone, and the printer-class devices of a sysfs tree of the test's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "posix/cups_queues.h"
#include "posix/whole_text.h"
#include "sysfs_tree.h"

namespace {

class DeviceUri : public ::testing::Test {
protected:
    DeviceUri()
    {
        tree.add("lp0", "MFG:Quillon;MDL:VX-318;SN:Q0;");
        tree.add("lp1", "MFG:Quillon;MDL:Quillon VX-318;SN:Q1;");
        tree.add("lp2", "MFG:Other;MDL:VX-318;SN:Q1;");
    }
    SysfsTree tree;
};

TEST_F(DeviceUri, EachUriToItsDeviceOrItsReason)
{
    struct Case {
        const char *uri;
        UriVerdict verdict;
        DeviceKind kind;
        const char *path;
    } cases[] = {
        {"serial:/dev/ttyS0?baud=115200", URI_DEVICE, DEVICE_SERIAL, "/dev/ttyS0"},
        {"serial:/dev/ttyUSB0", URI_DEVICE, DEVICE_SERIAL, "/dev/ttyUSB0"},
        {"serial:/dev/rfcomm%30?baud=115200+bits=8", URI_DEVICE, DEVICE_SERIAL, "/dev/rfcomm0"},
        {"usb://Quillon/VX-318?serial=Q0", URI_DEVICE, DEVICE_USB_CLASS, "/dev/usb/lp0"},
        {"usb://Quillon/VX-318?serial=Q1&interface=0", URI_DEVICE, DEVICE_USB_CLASS, "/dev/usb/lp1"},
        {"usb://quillon/VX%2D318?serial=Q1", URI_DEVICE, DEVICE_USB_CLASS, "/dev/usb/lp1"},
        {"usb://Other/VX-318", URI_DEVICE, DEVICE_USB_CLASS, "/dev/usb/lp2"},
        {"usb://Quillon/VX-318", URI_MANY_DEVICES, DEVICE_USB_CLASS, ""},
        {"usb://Quillon/VX-318?serial=Q2", URI_NO_DEVICE, DEVICE_USB_CLASS, ""},
        {"usb://Quillon/VX-319?serial=Q0", URI_NO_DEVICE, DEVICE_USB_CLASS, ""},
        {"ipp://printserver/printers/vx", URI_OTHER_SCHEME, DEVICE_SERIAL, ""},
        {"socket://192.0.2.1:9100", URI_OTHER_SCHEME, DEVICE_SERIAL, ""},
        {"serial:ttyS0", URI_BAD, DEVICE_SERIAL, ""},
        {"serial://host/dev/ttyS0", URI_BAD, DEVICE_SERIAL, ""},
        {"serial:/dev/tty%01S0", URI_BAD, DEVICE_SERIAL, ""},
        {"serial:/dev/tty\xc3", URI_BAD, DEVICE_SERIAL, ""},
        {"usb://Quillon", URI_BAD, DEVICE_USB_CLASS, ""},
        {"", URI_BAD, DEVICE_SERIAL, ""},
    };
    for (const Case &c : cases) {
        DeviceKind kind = DEVICE_SERIAL;
        std::string path;
        EXPECT_EQ(c.verdict, device_of_uri(c.uri, tree.root(), &kind, &path)) << c.uri;
        if (c.verdict == URI_DEVICE || c.verdict == URI_NO_DEVICE || c.verdict == URI_MANY_DEVICES) {
            EXPECT_EQ(c.kind, kind) << c.uri;
        }
        EXPECT_EQ(c.path, path) << c.uri;
    }
}

TEST_F(DeviceUri, TheQueuesOnADeviceByWhateverLinkTheyNameIt)
{
    std::string link = tree.root() + "/printer-link";
    ASSERT_EQ(0, symlink("/dev/null", link.c_str()));
    std::vector<CupsQueue> queues = {
        {"by-link", "serial:" + link + "?baud=115200", "Quillon VX-318", false, true},
        {"other-device", "serial:/dev/zero", "Quillon VX-318", false, true},
        {"by-path", "serial:/dev/null", "Quillon VX-318", true, true},
        {"network", "ipp://printserver/printers/vx", "Quillon VX-318", false, true},
        {"not-whole", "serial:/dev/null", "Quillon VX-318", false, false},
        {"gone", "serial:/dev/vx318-not-there", "Quillon VX-318", false, true},
    };
    std::vector<std::string> expected = {"by-link", "by-path"};
    EXPECT_EQ(expected, queues_on_device(queues, "/dev/null", tree.root()));
    EXPECT_EQ(expected, queues_on_device(queues, link, tree.root()));
    EXPECT_EQ(std::vector<std::string>{"gone"}, queues_on_device(queues, "/dev/vx318-not-there", tree.root()));
}

TEST(CupsQueueModel, TheVx318sDriverNameAloneOrWithMoreWords)
{
    struct Case {
        const char *make_and_model;
        bool vx318;
    } cases[] = {
        {"Quillon VX-318", true},
        {"Quillon VX-318, 1.2", true},
        {"Quillon VX-318 (en)", true},
        {"Quillon VX-3180", false},
        {"Quillon VX-31", false},
        {"Local Raw Printer", false},
        {"", false},
    };
    for (const Case &c : cases) EXPECT_EQ(c.vx318, is_vx318_queue({"q", "serial:/dev/ttyS0", c.make_and_model, false, true})) << c.make_and_model;
}

TEST(WholeText, ValidUtf8WithoutControlCharactersOnly)
{
    struct Case {
        std::string text;
        bool whole;
    } cases[] = {
        {"VX-318 Kasse 2", true},
        {"Caf\xc3\xa9", true},
        {"\xe2\x82\xac \xf0\x9f\x96\xa8", true},
        {"", true},
        {"line\nbreak", false},
        {"del\x7f", false},
        {"\xc0\x80", false},
        {"\xe0\x80\xaf", false},
        {"\xed\xa0\x80", false},
        {"\xf4\x90\x80\x80", false},
        {"\xe2\x82", false},
        {"\x80", false},
        {"\xc3(", false},
    };
    for (const Case &c : cases) EXPECT_EQ(c.whole, is_whole_text(c.text)) << c.text;
}

}  // namespace
