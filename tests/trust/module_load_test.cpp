// Where the driver's information module is looked for, and what of the
// "Info Dll" value is taken for its path; natively, against a planted
// module that leaves a marker when anything loads it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/resources/bin_file.h"
#include "win32/link.h"
#include "win32/queues.h"

namespace {

const char PLANT[] = "vx318plant.dll";

// A fresh folder under the temporary folder, removed with its files.
class Folder {
public:
    explicit Folder(const char *name)
    {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        path_ = std::string(temp) + name + "-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~Folder()
    {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((path_ + "\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do
                DeleteFileA((path_ + "\\" + found.cFileName).c_str());
            while (FindNextFileA(search, &found));
            FindClose(search);
        }
        RemoveDirectoryA(path_.c_str());
    }
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;
    const std::string &path() const { return path_; }

    bool plant(const std::string &as) const
    {
        return CopyFileA(bin_file("..\\plant\\vx318plant.dll").c_str(), (path_ + "\\" + as).c_str(), FALSE) != 0;
    }
    bool loaded(const std::string &as) const
    {
        return GetFileAttributesA((path_ + "\\" + as + ".loaded").c_str()) != INVALID_FILE_ATTRIBUTES;
    }

private:
    std::string path_;
};

std::string environment(const char *name)
{
    char value[32768];
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    return length > 0 && length < sizeof value ? value : "";
}

// The planted module lies in the current folder, a folder below it and a
// folder on PATH; the programs start as this test does.
class InfoModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(current_.plant(PLANT));
        ASSERT_TRUE(below_.plant(PLANT));
        ASSERT_TRUE(on_path_.plant(PLANT));
        ASSERT_TRUE(named_.plant(PLANT));
        char dir[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, dir);
        old_dir_ = dir;
        old_path_ = environment("PATH");
        ASSERT_TRUE(SetCurrentDirectoryA(current_.path().c_str()));
        ASSERT_TRUE(SetEnvironmentVariableA("PATH", (on_path_.path() + ";" + old_path_).c_str()));
    }
    void TearDown() override
    {
        SetCurrentDirectoryA(old_dir_.c_str());
        SetEnvironmentVariableA("PATH", old_path_.c_str());
    }

    Folder current_{"vx318-current"};
    Folder below_{"vx318-current-sub"};
    Folder on_path_{"vx318-path"};
    Folder named_{"vx318-named"};
    std::string old_dir_;
    std::string old_path_;
};

TEST_F(InfoModule, LoadsOnlyFromItsFullPathOrTheProgramAndSystemFolders)
{
    restrict_module_search();
    const std::string below_name = below_.path().substr(below_.path().rfind('\\') + 1);
    const std::string drive = current_.path().substr(0, 2);
    struct Case {
        std::string path;
        bool loads;
        bool named_loaded;  // the copy at the full path was the one loaded
    };
    const Case cases[] = {
        // In the program's folder, beside the test.
        {"vx318info.dll", true, false},
        {named_.path() + "\\" + PLANT, true, true},
        // Only in the current folder and on PATH.
        {PLANT, false, false},
        {std::string(".\\") + PLANT, false, false},
        {"..\\" + below_name + "\\" + PLANT, false, false},
        {drive + PLANT, false, false},
        {"", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("Info Dll: " + c.path);
        DWORD model = 0;
        EXPECT_EQ(c.loads ? 1 : 0, query_model_code(c.path.c_str(), "VX-318 USB", &model));
        if (c.loads) {
            EXPECT_EQ(0x0318u, model);
        }
        EXPECT_EQ(c.named_loaded, named_.loaded(PLANT));
        EXPECT_FALSE(current_.loaded(PLANT));
        EXPECT_FALSE(below_.loaded(PLANT));
        EXPECT_FALSE(on_path_.loaded(PLANT));
        DeleteFileA((named_.path() + "\\" + PLANT + ".loaded").c_str());
    }
}

// A system without SetDefaultDllDirectories: modules still load from the
// program's folder and by their full paths, and the current folder and PATH
// still supply none. A process that has restricted its search cannot undo
// it, so this runs in a process of its own.
TEST_F(InfoModule, WithoutSearchFlagsLoadsByFullPathsOnly)
{
    ASSERT_TRUE(current_.plant(PORTLIB_FILE));
    ASSERT_TRUE(on_path_.plant(PORTLIB_FILE));
    module_search_flags_use(0);
    restrict_module_search();
    DWORD model = 0;
    EXPECT_EQ(0, query_model_code(PLANT, "VX-318 USB", &model));
    EXPECT_EQ(1, query_model_code("vx318info.dll", "VX-318 USB", &model));
    EXPECT_EQ(1, query_model_code((named_.path() + "\\" + PLANT).c_str(), "VX-318 USB", &model));
    EXPECT_TRUE(named_.loaded(PLANT));
    ASSERT_EQ(1, portlib_load());
    module_search_flags_use(1);
    char loaded[MAX_PATH] = "";
    GetModuleFileNameA(GetModuleHandleA(PORTLIB_FILE), loaded, MAX_PATH);
    EXPECT_EQ(bin_file(PORTLIB_FILE), loaded);
    for (const std::string &name : {std::string(PLANT), std::string(PORTLIB_FILE)}) {
        EXPECT_FALSE(current_.loaded(name)) << name;
        EXPECT_FALSE(on_path_.loaded(name)) << name;
    }
}

// What the "Info Dll" value gives as the path, by the value's type.
TEST(InfoDllValue, StringsAreTakenExpandableStringsExpandedOtherTypesRefused)
{
    const char KEY[] = "Software\\vx318ut tests\\Info Dll";
    const std::string long_path = "C:\\" + std::string(300, 'a') + ".dll";
    ASSERT_TRUE(SetEnvironmentVariableA("VX318_INFO_FOLDER", "C:\\Drivers\\Quillon"));
    ASSERT_TRUE(SetEnvironmentVariableA("VX318_LONG_FOLDER", std::string(250, 'b').c_str()));
    struct Case {
        const char *what;
        DWORD type;
        std::string data;
        ModulePathRead expected;
        std::string path;
    };
    const Case cases[] = {
        {"string", REG_SZ, "C:\\Drivers\\vxinfo.dll", MODULE_PATH_READ, "C:\\Drivers\\vxinfo.dll"},
        {"string with a percent sign", REG_SZ, "%VX318_INFO_FOLDER%\\vxinfo.dll", MODULE_PATH_READ,
         "%VX318_INFO_FOLDER%\\vxinfo.dll"},
        {"expandable string", REG_EXPAND_SZ, "%VX318_INFO_FOLDER%\\vxinfo.dll", MODULE_PATH_READ,
         "C:\\Drivers\\Quillon\\vxinfo.dll"},
        {"expandable string too long once expanded", REG_EXPAND_SZ, "C:\\%VX318_LONG_FOLDER%\\vxinfo.dll",
         MODULE_PATH_MISSING, ""},
        {"string too long", REG_SZ, long_path, MODULE_PATH_MISSING, ""},
        {"number", REG_DWORD, std::string("\x18\x03\0\0", 4), MODULE_PATH_NOT_TEXT, ""},
        {"bytes", REG_BINARY, "C:\\Drivers\\vxinfo.dll", MODULE_PATH_NOT_TEXT, ""},
        {"list of strings", REG_MULTI_SZ, std::string("C:\\Drivers\\vxinfo.dll\0\0", 23), MODULE_PATH_NOT_TEXT, ""},
        {"long bytes", REG_BINARY, long_path, MODULE_PATH_NOT_TEXT, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, KEY, 0, nullptr, 0, KEY_SET_VALUE,
                                                 nullptr, &key, nullptr));
        const DWORD size = static_cast<DWORD>(c.data.size() + (c.type == REG_SZ || c.type == REG_EXPAND_SZ));
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, "Info Dll", 0, c.type,
                                                reinterpret_cast<const BYTE *>(c.data.c_str()), size));
        RegCloseKey(key);
        char path[TEXT_MAX] = "";
        EXPECT_EQ(c.expected, read_module_path(HKEY_CURRENT_USER, KEY, "Info Dll", path));
        if (c.expected == MODULE_PATH_READ) {
            EXPECT_EQ(c.path, path);
        }
    }
    char path[TEXT_MAX];
    EXPECT_EQ(MODULE_PATH_MISSING, read_module_path(HKEY_CURRENT_USER, KEY, "No such value", path));
    RegDeleteKeyA(HKEY_CURRENT_USER, KEY);
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\vx318ut tests");
}

}  // namespace
