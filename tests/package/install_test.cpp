// The Windows Installer package under Wine's msiexec: a silent install, the
// installed programs against the simulated printer, the system PATH on
// request, a major upgrade, a refused downgrade, and an uninstall that leaves
// the machine as it found it.
//
// Set by tests/package/install-test.sh:
//   VX318_PACKAGE, VX318_PACKAGE_NEXT   the package of this build and one of
//                                       the next version (Unix paths)
//   VX318_VERSION, VX318_VERSION_NEXT   their versions
//   VX318_NEXT_FILES                    the next package's files, unpacked
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/e2e_support.h"
#include "tests/console/cli_run.h"
#include "tests/guidriver/guidriver.h"
#include "tests/simctl/simctl.h"

namespace {

const char PRODUCT[] = "VX-318 Utility";
const char PUBLISHER[] = "Quillon Industries, Ltd.";
const char UNINSTALL_KEY[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const char ENVIRONMENT_KEY[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
const DWORD MSIEXEC_WAIT = 180000;

std::string package() { return guidriver::windows_path(guidriver::env("VX318_PACKAGE")); }
std::string next_package() { return guidriver::windows_path(guidriver::env("VX318_PACKAGE_NEXT")); }

std::string folder(int csidl)
{
    char path[MAX_PATH] = "";
    return SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) == S_OK ? path : "";
}

std::string install_dir() { return folder(CSIDL_PROGRAM_FILES) + "\\" + PRODUCT; }
// A per-machine package puts its shortcut in the Start menu of all users;
// Wine's msiexec puts it in the installing user's.
std::vector<std::string> shortcut_places()
{
    return {folder(CSIDL_COMMON_PROGRAMS) + "\\" + PRODUCT + ".lnk", folder(CSIDL_PROGRAMS) + "\\" + PRODUCT + ".lnk"};
}

// msiexec with ARGS; its exit code, -1 when it could not run, -2 when it
// hung.
long run_msiexec_once(const std::string &args)
{
    std::string line = "msiexec.exe " + args;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return -1;
    long result = -2;
    DWORD code = 0;
    if (WaitForSingleObject(pi.hProcess, MSIEXEC_WAIT) == WAIT_OBJECT_0 && GetExitCodeProcess(pi.hProcess, &code))
        result = static_cast<long>(code);
    else
        TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return result;
}

// On a loaded machine Wine's msiexec now and then ends at once with -1,
// while the installer service of the run before it is still winding down.
// Windows Installer itself never ends with -1, so such a run is tried
// again; every code it does give is the test's to judge.
long msiexec(const std::string &args)
{
    long result = run_msiexec_once(args);
    for (int retry = 0; retry < 2 && result == -1; ++retry) {
        std::fprintf(stderr, "msiexec %s ended with -1; trying it again\n", args.c_str());
        Sleep(2000);
        result = run_msiexec_once(args);
    }
    return result;
}

// As the read-me gives them.
long install(const std::string &msi, const std::string &extra = "")
{
    return msiexec("/i \"" + msi + "\" /qn /norestart" + (extra.empty() ? "" : " " + extra));
}

long uninstall(const std::string &msi) { return msiexec("/x \"" + msi + "\" /qn /norestart"); }

bool exists(const std::string &path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::set<std::string> files_in(const std::string &dir)
{
    std::set<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (strcmp(found.cFileName, ".") != 0 && strcmp(found.cFileName, "..") != 0)
            names.insert(found.cFileName);
    } while (FindNextFileA(h, &found));
    FindClose(h);
    return names;
}

std::string file_bytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "a.b.c.d" of the fixed part of PATH's version record, "" without one.
std::string file_version(const std::string &path)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    std::vector<char> block(size);
    VS_FIXEDFILEINFO *info = nullptr;
    UINT length = 0;
    if (size == 0 || !GetFileVersionInfoA(path.c_str(), 0, size, block.data())
        || !VerQueryValueA(block.data(), "\\", reinterpret_cast<void **>(&info), &length) || length < sizeof *info)
        return "";
    std::ostringstream text;
    text << HIWORD(info->dwFileVersionMS) << '.' << LOWORD(info->dwFileVersionMS) << '.'
         << HIWORD(info->dwFileVersionLS) << '.' << LOWORD(info->dwFileVersionLS);
    return text.str();
}

std::string reg_text(HKEY key, const char *name)
{
    char value[2048] = "";
    DWORD size = sizeof value - 1;
    DWORD type = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE *>(value), &size) != ERROR_SUCCESS
        || (type != REG_SZ && type != REG_EXPAND_SZ))
        return "";
    value[size] = '\0';
    return value;
}

std::string system_path()
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, ENVIRONMENT_KEY, 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return "";
    const std::string path = reg_text(key, "Path");
    RegCloseKey(key);
    return path;
}

// The Programs-and-Features entries of the product.
struct Entry {
    std::string version, publisher, help, location;
};

std::vector<Entry> entries()
{
    std::vector<Entry> found;
    HKEY all;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, UNINSTALL_KEY, 0, KEY_READ | KEY_WOW64_64KEY, &all) != ERROR_SUCCESS)
        return found;
    char name[256];
    for (DWORD i = 0;; ++i) {
        DWORD length = sizeof name;
        if (RegEnumKeyExA(all, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY one;
        if (RegOpenKeyExA(all, name, 0, KEY_READ, &one) != ERROR_SUCCESS)
            continue;
        if (reg_text(one, "DisplayName") == PRODUCT)
            found.push_back({reg_text(one, "DisplayVersion"), reg_text(one, "Publisher"),
                             reg_text(one, "HelpLink"), reg_text(one, "InstallLocation")});
        RegCloseKey(one);
    }
    RegCloseKey(all);
    return found;
}

// Everything a package could leave behind: every file and folder where an
// installer writes (the top of C:, the Windows, program, shared data and the
// user's application data folders), and every key and value (with its data)
// where a package or Windows Installer's records of it live. Temporary
// folders are Wine's and msiexec's scratch space; the user's document
// folders lead out of the prefix.
void walk_files(const std::string &dir, bool deep, std::set<std::string> *into)
{
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        const std::string path = dir + "\\" + name;
        std::string lower = path;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        if (lower.size() >= 5 && lower.compare(lower.size() - 5, 5, "\\temp") == 0)
            continue;
        const bool directory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        into->insert(directory ? path + "\\" : path);
        if (deep && directory
            && !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            walk_files(path, true, into);
    } while (FindNextFileA(h, &found));
    FindClose(h);
}

void walk_keys(HKEY parent, const std::string &path, std::set<std::string> *into, int depth = 0)
{
    into->insert(path);
    // Linked keys could lead round in a circle.
    if (depth > 16)
        return;
    char name[1024];
    std::vector<BYTE> data(1 << 16);
    for (DWORD i = 0;; ++i) {
        DWORD length = sizeof name;
        DWORD size = static_cast<DWORD>(data.size());
        DWORD type = 0;
        const LONG got = RegEnumValueA(parent, i, name, &length, nullptr, &type, data.data(), &size);
        if (got == ERROR_NO_MORE_ITEMS)
            break;
        if (got != ERROR_SUCCESS)
            continue;
        into->insert(path + " : " + name + " = " + std::to_string(type) + ":"
                     + std::string(reinterpret_cast<char *>(data.data()), size));
    }
    for (DWORD i = 0;; ++i) {
        DWORD length = sizeof name;
        if (RegEnumKeyExA(parent, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY child;
        if (RegOpenKeyExA(parent, name, 0, KEY_READ | KEY_WOW64_64KEY, &child) != ERROR_SUCCESS)
            continue;
        walk_keys(child, path + "\\" + name, into, depth + 1);
        RegCloseKey(child);
    }
}

std::set<std::string> machine_state()
{
    std::set<std::string> state;
    walk_files("C:", false, &state);
    for (int place : {CSIDL_WINDOWS, CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86, CSIDL_COMMON_APPDATA,
                      CSIDL_APPDATA, CSIDL_LOCAL_APPDATA})
        walk_files(folder(place), true, &state);
    const struct {
        HKEY root;
        const char *name;
    } keys[] = {
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion"},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\Installer"},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Quillon Industries, Ltd."},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\VX-318 Utility"},
        {HKEY_LOCAL_MACHINE, ENVIRONMENT_KEY},
        {HKEY_CURRENT_USER, "Software\\Microsoft\\Installer"},
        {HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion"},
        {HKEY_CURRENT_USER, "Environment"},
    };
    for (const auto &k : keys) {
        HKEY key;
        if (RegOpenKeyExA(k.root, k.name, 0, KEY_READ | KEY_WOW64_64KEY, &key) == ERROR_SUCCESS) {
            walk_keys(key, std::string(k.root == HKEY_CURRENT_USER ? "HKCU\\" : "HKLM\\") + k.name, &state);
            RegCloseKey(key);
        }
    }
    return state;
}

// True when ENTRY is a folder or key with nothing in it in STATE: Windows
// Installer's own containers, made at its first use (a real Windows has
// them already) and left empty when the last product goes.
bool empty_container(const std::set<std::string> &state, const std::string &entry)
{
    if (entry.find(" : ") != std::string::npos)
        return false;
    const bool folder_entry = !entry.empty() && entry.back() == '\\';
    for (auto it = state.upper_bound(entry); it != state.end() && it->compare(0, entry.size(), entry) == 0; ++it) {
        const std::string rest = it->substr(entry.size());
        if (folder_entry ? rest.back() != '\\'
                         : rest.compare(0, 3, " : ") == 0
                               || (rest.compare(0, 1, "\\") == 0 && rest.find(" : ") != std::string::npos))
            return false;
    }
    return true;
}

std::string difference(const std::set<std::string> &before, const std::set<std::string> &after)
{
    std::string text;
    for (const std::string &s : after)
        if (!before.count(s) && !empty_container(after, s))
            text += "left behind: " + s.substr(0, 200) + "\n";
    for (const std::string &s : before)
        if (!after.count(s))
            text += "gone: " + s.substr(0, 200) + "\n";
    return text;
}

const std::set<std::string> PACKAGE_FILES = {"vx318ut.exe", "vx318ut.dll", "vx318cli.exe", "README.txt",
                                             "LICENSE.txt"};

class Package : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The maker's driver puts the port library in the system folder;
        // the package brings none, so the stand-in goes where the real one
        // would be.
        char system[MAX_PATH] = "";
        GetSystemDirectoryA(system, MAX_PATH);
        ASSERT_TRUE(guidriver::copy_file(guidriver::bin_dir() + "\\tgfilo.dll", std::string(system) + "\\tgfilo.dll"));
    }
    void SetUp() override
    {
        ASSERT_FALSE(guidriver::env("VX318_PACKAGE").empty());
        ASSERT_TRUE(entries().empty()) << "an earlier test left the product installed";
    }
    void TearDown() override
    {
        // Whatever a failed test left installed goes, so the next starts clean.
        if (!entries().empty()) {
            uninstall(next_package());
            uninstall(package());
        }
    }
};

TEST_F(Package, SilentInstallRunsAgainstThePrinterAndUninstallLeavesNothing)
{
    const std::string path_before = system_path();
    const std::set<std::string> before = machine_state();

    ASSERT_EQ(install(package()), 0);
    EXPECT_EQ(files_in(install_dir()), PACKAGE_FILES);
    const std::vector<std::string> shortcuts = shortcut_places();
    EXPECT_EQ(exists(shortcuts[0]) + exists(shortcuts[1]), 1) << shortcuts[0];
    const std::vector<Entry> installed = entries();
    ASSERT_EQ(installed.size(), 1u);
    EXPECT_EQ(installed[0].version, guidriver::env("VX318_VERSION"));
    EXPECT_EQ(installed[0].publisher, PUBLISHER);
    // The icon is the package's (check_msi.py): Wine's msiexec writes no
    // DisplayIcon.
    EXPECT_EQ(installed[0].help, install_dir() + "\\README.txt");
    EXPECT_EQ(installed[0].location, install_dir() + "\\");
    EXPECT_EQ(file_version(install_dir() + "\\vx318ut.exe"), guidriver::env("VX318_VERSION"));
    // The PATH entry is asked for, never given by default.
    EXPECT_EQ(system_path(), path_before);

    ASSERT_TRUE(sim_reset());
    ASSERT_TRUE(sim_set("devname", "Rack 12"));
    {
        guidriver::App app;
        ASSERT_TRUE(app.start(install_dir() + "\\vx318ut.exe", e2e::USB_QUEUE));
        const HWND window = e2e::wait_main_or_select(app.pid(), guidriver::WAIT_LONG);
        ASSERT_TRUE(window);
        EXPECT_TRUE(e2e::is_main_window(window));
    }
    const CliResult got = run_cli_at(install_dir() + "\\vx318cli.exe", "get \"VX-318 USB\" devname");
    EXPECT_EQ(got.exit_code, 0u) << got.err;
    EXPECT_EQ(got.out, "devname=Rack 12\n");

    ASSERT_EQ(uninstall(package()), 0);
    EXPECT_TRUE(entries().empty());
    EXPECT_FALSE(exists(install_dir()));
    EXPECT_FALSE(exists(shortcuts[0]) || exists(shortcuts[1]));
    EXPECT_EQ(difference(before, machine_state()), "");
}

TEST_F(Package, AddToPathPutsTheFolderOnTheSystemPathUntilUninstall)
{
    const std::string path_before = system_path();
    ASSERT_EQ(install(package(), "ADDTOPATH=1"), 0);
    EXPECT_EQ(system_path(), path_before + ";" + install_dir() + "\\");
    // Removed without ADDTOPATH given again. Wine's msiexec leaves the
    // separator it had added; Windows takes it too.
    ASSERT_EQ(uninstall(package()), 0);
    const std::string after = system_path();
    EXPECT_TRUE(after == path_before || after == path_before + ";") << after;
}

// How often the install folder is an entry of the system PATH.
int path_entries_of_the_folder()
{
    std::istringstream entries(system_path());
    int count = 0;
    for (std::string entry; std::getline(entries, entry, ';');)
        count += entry == install_dir() + "\\";
    return count;
}

// ADDTOPATH=1 holds for the upgrades that follow, given again or not;
// ADDTOPATH=0 on an upgrade drops it. Uninstall takes it away either way.
// The older package found installed is this build's, whose PATH component
// is that of every earlier version.
TEST_F(Package, AddToPathIsKeptByAnUpgradeThatDoesNotGiveIt)
{
    const struct {
        const char *upgrade;
        int entries;
    } cases[] = {{"", 1}, {"ADDTOPATH=1", 1}, {"ADDTOPATH=0", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.upgrade);
        ASSERT_EQ(install(package(), "ADDTOPATH=1"), 0);
        ASSERT_EQ(path_entries_of_the_folder(), 1) << system_path();
        ASSERT_EQ(install(next_package(), c.upgrade), 0);
        const std::vector<Entry> installed = entries();
        ASSERT_EQ(installed.size(), 1u);
        EXPECT_EQ(installed[0].version, guidriver::env("VX318_VERSION_NEXT"));
        EXPECT_EQ(installed[0].location, install_dir() + "\\");
        EXPECT_EQ(path_entries_of_the_folder(), c.entries) << system_path();
        ASSERT_EQ(uninstall(next_package()), 0);
        EXPECT_EQ(path_entries_of_the_folder(), 0) << system_path();
        EXPECT_TRUE(entries().empty());
    }
}

// INSTALLDIR, given on the command line as deployment tools do, is where
// the files go, and where they run from.
TEST_F(Package, InstallDirPutsTheFilesWhereItSays)
{
    const std::string dir = folder(CSIDL_PROGRAM_FILES) + "\\Quillon VX-318";
    const std::string where = "INSTALLDIR=\"" + dir + "\"";
    ASSERT_EQ(install(package(), where), 0);
    EXPECT_EQ(files_in(dir), PACKAGE_FILES);
    EXPECT_FALSE(exists(install_dir()));
    const CliResult listed = run_cli_at(dir + "\\vx318cli.exe", "list");
    EXPECT_EQ(listed.exit_code, 0u) << listed.err;
    EXPECT_NE(listed.out.find("VX-318 USB\t"), std::string::npos) << listed.out;
    // Windows removes the files from where they were installed; Wine's
    // msiexec looks for them where INSTALLDIR says.
    ASSERT_EQ(msiexec("/x \"" + package() + "\" /qn " + where), 0);
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(files_in(dir), std::set<std::string>());
    EXPECT_FALSE(exists(dir));
}

TEST_F(Package, NewerVersionReplacesTheOlderInPlaceAndTheOlderIsRefused)
{
    const std::string next_version = guidriver::env("VX318_VERSION_NEXT");
    const std::string next_files = guidriver::windows_path(guidriver::env("VX318_NEXT_FILES"));
    ASSERT_NE(next_version, guidriver::env("VX318_VERSION"));

    ASSERT_EQ(install(package()), 0);
    ASSERT_EQ(install(next_package()), 0);
    const auto expect_next_installed = [&] {
        const std::vector<Entry> installed = entries();
        ASSERT_EQ(installed.size(), 1u);
        EXPECT_EQ(installed[0].version, next_version);
        EXPECT_EQ(file_version(install_dir() + "\\vx318ut.exe"), next_version);
        EXPECT_EQ(files_in(install_dir()), PACKAGE_FILES);
        for (const std::string &name : PACKAGE_FILES) {
            const std::string expected = file_bytes(next_files + "\\" + name);
            EXPECT_FALSE(expected.empty()) << name;
            EXPECT_TRUE(file_bytes(install_dir() + "\\" + name) == expected) << name;
        }
    };
    expect_next_installed();
    // Its programs take its own resource module.
    const CliResult listed = run_cli_at(install_dir() + "\\vx318cli.exe", "list");
    EXPECT_EQ(listed.exit_code, 0u) << listed.err;

    const long refused = install(package());
    // Refused by the installer, not a run that failed to start or hung.
    EXPECT_GT(refused, 0);
    expect_next_installed();

    ASSERT_EQ(uninstall(next_package()), 0);
    EXPECT_TRUE(entries().empty());
    EXPECT_FALSE(exists(install_dir()));
}

} // namespace
