// Port classification, the module directory walk and the centring rule.
#include <gtest/gtest.h>

#include <vector>

#include "win32/queue_info.h"
#include "window/centre.h"
#include "window/startup.h"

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

// A path the system had to cut, or one without a folder, tells no folder:
// the caller must not go on with an empty one, which would name the root.
TEST(DirectoryOf, ModulePathThatTellsNoFolderFails)
{
    const std::string cut(TEXT_MAX - 1, 'd');
    struct Case {
        const char *path;
        DWORD length;
        int found;
        const char *dir;
    };
    const Case cases[] = {
        {"C:\\VX318\\vx318ut.exe", 20, 1, "C:\\VX318"},
        {cut.c_str(), TEXT_MAX, 0, ""},
        {"C:\\VX318\\vx318ut.exe", TEXT_MAX + 40, 0, ""},
        {"vx318ut.exe", 11, 0, ""},
        {"", 0, 0, ""},
    };
    for (const Case &c : cases) {
        char dir[TEXT_MAX] = "";
        EXPECT_EQ(c.found, module_path_directory(c.path, c.length, dir)) << c.path;
        if (c.found) {
            EXPECT_STREQ(c.dir, dir);
        }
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

// The spooler's answer may grow between the call that sizes the buffer and
// the one that fills it, when a queue is added meanwhile: the fill is tried
// again with room for the new size, and a failure of another kind ends it.
TEST(SpoolerBuffer, FilledAgainWhileTheAnswerGrows)
{
    struct Case {
        const char *what;
        std::vector<DWORD> needed;   // what each call reports; the last call succeeds
        DWORD error;                 // of the calls that fail
        bool filled;
        std::vector<DWORD> sizes;    // the buffer sizes offered, in order
    };
    const Case cases[] = {
        {"same size", {100, 100}, ERROR_INSUFFICIENT_BUFFER, true, {0, 100}},
        {"grew once", {100, 120, 120}, ERROR_INSUFFICIENT_BUFFER, true, {0, 100, 120}},
        {"grew twice", {100, 120, 200, 200}, ERROR_INSUFFICIENT_BUFFER, true, {0, 100, 120, 200}},
        {"nothing to report", {0}, ERROR_INSUFFICIENT_BUFFER, false, {0}},
        {"other failure", {100, 100, 100}, ERROR_ACCESS_DENIED, false, {0, 100}},
    };
    for (const Case &c : cases) {
        std::vector<DWORD> sizes;
        BYTE *buffer = fill_spooler_buffer([&](BYTE *, DWORD size, DWORD *needed) {
            *needed = c.needed[sizes.size()];
            sizes.push_back(size);
            const bool last = sizes.size() == c.needed.size();
            SetLastError(last ? ERROR_SUCCESS : c.error);
            return last && size >= *needed;
        });
        EXPECT_EQ(c.filled, buffer != nullptr) << c.what;
        EXPECT_EQ(c.sizes, sizes) << c.what;
        std::free(buffer);
    }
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
