// Port classification, the module directory walk and the centring rule.
#include <gtest/gtest.h>

#include "app/centre.h"
#include "app/startup.h"

TEST(ClassifyPort, ByTheBeginningOfThePortName)
{
    struct Case {
        const char *port;
        PortKind kind;
    };
    const Case cases[] = {
        {"USB001", PORT_USB},
        {"USB", PORT_USB},
        {"TGUSB001", PORT_USB},
        {"TGCOM5", PORT_ALIAS_COM},
        {"TGCOM", PORT_ALIAS_COM},
        {"COM6:", PORT_COM},
        {"COM1:,COM2:", PORT_COM},
        {"USB001,COM1:", PORT_USB},
        {"com6:", PORT_UNSUPPORTED},
        {"usb001", PORT_UNSUPPORTED},
        {"TgCom5", PORT_UNSUPPORTED},
        {"LPT1:", PORT_UNSUPPORTED},
        {"FILE:", PORT_UNSUPPORTED},
        {"US", PORT_UNSUPPORTED},
        {"CO", PORT_UNSUPPORTED},
        {"TGUS", PORT_UNSUPPORTED},
        {" COM1:", PORT_UNSUPPORTED},
        {"", PORT_UNSUPPORTED},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.kind, classify_port(c.port)) << '"' << c.port << '"';
    }
}

TEST(DirectoryOf, CutsAtTheLastSeparator)
{
    struct Case {
        const char *path;
        const char *dir;
    };
    const Case cases[] = {
        {"C:\\Program Files\\VX318\\vx318ut.exe", "C:\\Program Files\\VX318"},
        {"C:\\vx318ut.exe", "C:"},
        {"C:vx318ut.exe", "C"},
        {"\\\\server\\share\\vx318ut.exe", "\\\\server\\share"},
        {"Z:/work/bin/vx318ut.exe", "Z:/work/bin"},
        {"a\\b/c", "a\\b"},
        {"dir\\", "dir"},
        {"vx318ut.exe", ""},
        {"", ""},
    };
    for (const Case &c : cases) {
        char dir[TEXT_MAX] = "garbage";
        directory_of(c.path, dir);
        EXPECT_STREQ(c.dir, dir) << c.path;
    }
}

TEST(DirectoryOf, ModuleDirectoryHoldsTheTestProgram)
{
    char dir[TEXT_MAX];
    ASSERT_EQ(1, module_directory(dir));
    char expected[TEXT_MAX];
    GetModuleFileNameA(nullptr, expected, TEXT_MAX);
    std::string full = expected;
    ASSERT_GT(full.size(), std::string(dir).size());
    EXPECT_EQ(full.substr(0, std::string(dir).size() + 1), std::string(dir) + "\\");
    EXPECT_EQ(std::string::npos, full.find('\\', std::string(dir).size() + 1));
}

TEST(CentredPosition, HalvesRoundTowardZero)
{
    struct Case {
        RECT window;
        RECT reference;
        POINT corner;
    };
    const Case cases[] = {
        {{0, 0, 100, 50}, {0, 0, 300, 150}, {100, 50}},
        {{500, 500, 600, 550}, {10, 20, 311, 171}, {110, 70}},      // odd differences
        {{0, 0, 103, 57}, {0, 0, 100, 50}, {-1, -3}},               // larger: -1.5 -> -1, -3.5 -> -3
        {{0, 0, 101, 51}, {-200, -100, -100, -50}, {-200, -100}},   // -0.5 -> 0
        {{0, 0, 1280, 1024}, {0, 0, 1280, 1024}, {0, 0}},
    };
    for (const Case &c : cases) {
        POINT corner = centred_position(c.window, c.reference);
        EXPECT_EQ(c.corner.x, corner.x);
        EXPECT_EQ(c.corner.y, corner.y);
    }
}
