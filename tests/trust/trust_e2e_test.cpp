// What the programs load and act on when someone who can write files or the
// user's registry has planted something: a port library in the folder they
// are started from or on PATH, or in their own folder where others may
// write, a resource module with code or of another version, an "Info Dll"
// value of another form, notes in the switch journal for queues the
// programs never switched.
#include <gtest/gtest.h>
#include <windows.h>
#include <aclapi.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "resources/resource.h"
#include "tests/app/e2e_support.h"
#include "tests/settings/page_e2e.h"

using namespace guidriver;

namespace {

const char PORTLIB[] = "tgfilo.dll";
const char PLANT[] = "vx318plant.dll";
const char COM_QUEUE[] = "VX-318 COM";
const char RESOURCES[] = "vx318ut.dll";

bool exists(const std::string &path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string read_text(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    std::string plain;
    for (char c : text.str())
        if (c != '\r')
            plain += c;
    return plain;
}

bool set_port(const std::string &queue, const std::string &port)
{
    PRINTER_DEFAULTSA defaults = {nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer = nullptr;
    if (!OpenPrinterA(const_cast<char *>(queue.c_str()), &printer, &defaults))
        return false;
    DWORD needed = 0;
    GetPrinterA(printer, 2, nullptr, 0, &needed);
    std::string buffer(needed + 1, '\0');
    BYTE *info = reinterpret_cast<BYTE *>(&buffer[0]);
    bool ok = false;
    if (GetPrinterA(printer, 2, info, needed, &needed)) {
        reinterpret_cast<PRINTER_INFO_2A *>(info)->pPortName = const_cast<char *>(port.c_str());
        ok = SetPrinterA(printer, 2, info, 0) != 0;
    }
    ClosePrinter(printer);
    return ok;
}

// Lets Everyone change what FOLDER holds, as a folder of C:\ lets every
// signed-in user (Wine keeps no other user's entry). Checked by reading the
// list back.
bool let_everyone_write(const std::string &folder)
{
    PACL old_dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoA(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                              &old_dacl, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    EXPLICIT_ACCESS_A everyone = {};
    everyone.grfAccessPermissions = FILE_GENERIC_READ | FILE_GENERIC_WRITE | FILE_GENERIC_EXECUTE | DELETE;
    everyone.grfAccessMode = GRANT_ACCESS;
    everyone.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
    everyone.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
    everyone.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    everyone.Trustee.ptstrName = const_cast<char *>("EVERYONE");
    PACL dacl = nullptr;
    bool ok = SetEntriesInAclA(1, &everyone, old_dacl, &dacl) == ERROR_SUCCESS
              && SetNamedSecurityInfoA(const_cast<char *>(folder.c_str()), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                       nullptr, nullptr, dacl, nullptr) == ERROR_SUCCESS;
    LocalFree(dacl);
    LocalFree(descriptor);
    if (!ok || GetNamedSecurityInfoA(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                     &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    BYTE world[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof world;
    ok = false;
    CreateWellKnownSid(WinWorldSid, nullptr, world, &size);
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        ACCESS_ALLOWED_ACE *ace = nullptr;
        if (GetAce(dacl, i, reinterpret_cast<void **>(&ace)) && ace->Header.AceType == ACCESS_ALLOWED_ACE_TYPE
            && EqualSid(&ace->SidStart, world) && (ace->Mask & FILE_WRITE_DATA))
            ok = true;
    }
    LocalFree(descriptor);
    return ok;
}

// A file in the system folder for the length of a test.
class SystemFile {
public:
    SystemFile(const std::string &from, const char *name)
    {
        char system[MAX_PATH] = "";
        GetSystemDirectoryA(system, MAX_PATH);
        path_ = std::string(system) + "\\" + name;
        copied_ = copy_file(from, path_) != 0;
    }
    ~SystemFile()
    {
        if (copied_)
            DeleteFileA(path_.c_str());
    }
    SystemFile(const SystemFile &) = delete;
    SystemFile &operator=(const SystemFile &) = delete;
    bool copied() const { return copied_; }

private:
    std::string path_;
    bool copied_;
};

struct ConsoleRun {
    bool ended = false;
    DWORD code = 99;
    std::string out;
    std::string err;
};

// Runs the console program EXE with ARGS from folder DIR, its output kept
// in files.
ConsoleRun run_console(const std::string &exe, const std::string &args, const std::string &dir)
{
    ConsoleRun run;
    TempDir files;
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    const std::string out_path = files.path() + "\\out.txt";
    const std::string err_path = files.path() + "\\err.txt";
    HANDLE out = CreateFileA(out_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    HANDLE err = CreateFileA(err_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    HANDLE in = CreateFileA("NUL", GENERIC_READ, 0, &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    std::string line = "\"" + exe + "\" " + args;
    PROCESS_INFORMATION process = {};
    const bool started = CreateProcessA(exe.c_str(), &line[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                        dir.c_str(), &startup, &process) != 0;
    CloseHandle(in);
    CloseHandle(out);
    CloseHandle(err);
    if (!started)
        return run;
    run.ended = WaitForSingleObject(process.hProcess, WAIT_LONG) == WAIT_OBJECT_0;
    if (!run.ended)
        TerminateProcess(process.hProcess, 99);
    GetExitCodeProcess(process.hProcess, &run.code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    run.out = read_text(out_path);
    run.err = read_text(err_path);
    return run;
}

// Both programs and their resource module copied into a folder of their own
// without the port library; the planted module, as the port library and
// under its own name, in the folder they are started from and in a folder
// on PATH.
class Planted : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *file : {"vx318ut.exe", "vx318cli.exe", "vx318ut.dll"})
            ASSERT_TRUE(copy_file(bin_dir() + "\\" + file, program_.path() + "\\" + file)) << file;
        const std::string plant = bin_dir() + "\\..\\plant\\" + PLANT;
        for (const TempDir *dir : {&current_, &on_path_}) {
            ASSERT_TRUE(copy_file(plant, dir->path() + "\\" + PORTLIB));
            ASSERT_TRUE(copy_file(plant, dir->path() + "\\" + PLANT));
        }
        old_path_ = env("PATH");
        ASSERT_TRUE(SetEnvironmentVariableA("PATH", (on_path_.path() + ";" + old_path_).c_str()));
        ASSERT_TRUE(sim_reset());
    }
    void TearDown() override
    {
        SetEnvironmentVariableA("PATH", old_path_.c_str());
        for (const TempDir *dir : {&current_, &on_path_}) {
            for (const char *file : {PORTLIB, PLANT}) {
                EXPECT_FALSE(exists(dir->path() + "\\" + file + ".loaded")) << dir->path() << "\\" << file;
            }
        }
    }
    std::string window_program() const { return program_.path() + "\\vx318ut.exe"; }
    std::string console_program() const { return program_.path() + "\\vx318cli.exe"; }

    // The window program's box, checked and answered.
    void expect_box(App &app, const std::string &text, IconKind icon)
    {
        HWND box = wait_message_box(app.pid(), WAIT_LONG);
        ASSERT_NE(nullptr, box) << text;
        MessageBoxInfo info;
        ASSERT_TRUE(read_message_box(box, &info));
        EXPECT_EQ(text, info.text);
        EXPECT_EQ(icon, info.icon);
        ASSERT_TRUE(answer_message_box(box, IDOK));
    }
    void expect_ends(App &app)
    {
        DWORD code = 99;
        ASSERT_TRUE(app.wait_exit(WAIT_LONG, &code)) << "the program did not end";
        EXPECT_EQ(0u, code);
    }
    // The main window filled from the simulated printer: it took the status
    // request over the wire.
    void expect_serves(App &app)
    {
        HWND main = e2e::wait_main_or_select(app.pid(), WAIT_LONG);
        ASSERT_NE(nullptr, main);
        EXPECT_TRUE(e2e::is_main_window(main));
        EXPECT_EQ(nullptr, find_message_box(app.pid()));
        EXPECT_GE(sim_time_of(sim_log(), page_e2e::STATUS), 0);
    }

    TempDir program_;
    TempDir current_;
    TempDir on_path_;
    std::string old_path_;
};

TEST_F(Planted, ConsoleStartsWithoutThePortLibraryAndServesComQueues)
{
    ASSERT_TRUE(sim_set("poweroff", 42));
    struct Case {
        std::string args;
        DWORD code;
        std::string out;  // the whole of it, or its first line for --help
        std::string err;
    };
    const Case cases[] = {
        {"--help", 0, "Usage:", ""},
        {"get \"VX-318 COM\" poweroff", 0, "poweroff=42\n", ""},
        {"get \"VX-318 USB\" poweroff", 3, "",
         "vx318cli: the USB port library tgfilo.dll is not installed: put the maker's tgfilo.dll beside "
         "vx318cli.exe\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args);
        const ConsoleRun run = run_console(console_program(), c.args, current_.path());
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(c.code, run.code);
        EXPECT_EQ(c.out, c.args == "--help" ? run.out.substr(0, run.out.find('\n')) : run.out);
        EXPECT_EQ(c.err, run.err);
    }
}

TEST_F(Planted, WindowStartsWithoutThePortLibraryAndServesComQueues)
{
    App usb;
    ASSERT_TRUE(usb.start(window_program(), e2e::USB_QUEUE, {}, current_.path()));
    const std::string missing = e2e::resource_string(IDS_NO_PORT_LIBRARY);
    ASSERT_NE("", missing);
    ASSERT_NO_FATAL_FAILURE(expect_box(usb, missing, ICON_ERROR));
    expect_ends(usb);

    App com;
    ASSERT_TRUE(com.start(window_program(), COM_QUEUE, {}, current_.path()));
    expect_serves(com);
}

// The planted module holds the resource module's resources of this version:
// both programs take it as their resource module and serve the printer,
// every window, string, menu and the icon from it, and none of its code runs.
TEST_F(Planted, ResourceModuleIsMappedAsDataAndItsCodeNeverRuns)
{
    const std::string module = program_.path() + "\\" + RESOURCES;
    ASSERT_TRUE(copy_file(bin_dir() + "\\..\\plant\\" + PLANT, module));
    {
        App app;
        ASSERT_TRUE(app.start(window_program(), COM_QUEUE, {}, current_.path()));
        expect_serves(app);
    }
    ASSERT_TRUE(sim_set("poweroff", 42));
    const ConsoleRun run = run_console(console_program(), "get \"VX-318 COM\" poweroff", current_.path());
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(0u, run.code) << run.err;
    EXPECT_EQ("poweroff=42\n", run.out);
    EXPECT_FALSE(exists(module + ".loaded"));
}

// A resource module that is not this version's, or no module at all: the
// window says "Fault to load resource file." and ends, the console says
// which file it tried and what was wrong with it, with exit code 3.
TEST_F(Planted, ResourceModuleNotOfThisVersionIsRefused)
{
    const std::string module = program_.path() + "\\" + RESOURCES;
    const std::string not_a_module = current_.path() + "\\text.dll";
    std::ofstream(not_a_module) << "not a module\n";
    struct Case {
        const char *what;
        std::string file;  // put in the program's folder as its resource module; "" for none
        std::string why;   // after the path in the console's error
    };
    const Case cases[] = {
        {"another version", bin_dir() + "\\..\\plant\\other-version\\" + RESOURCES,
         std::string(" is version ") + VX318_OTHER_VERSION + ", this program " VX318UT_VERSION},
        {"a module without a version record", bin_dir() + "\\tgfilo.dll",
         " holds no version record; this program is version " VX318UT_VERSION},
        {"a file that is no module", not_a_module, ": system error 193"},
        {"none", "", ": system error 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFileA(module.c_str());
        if (!c.file.empty()) {
            ASSERT_TRUE(copy_file(c.file, module));
        }
        App app;
        ASSERT_TRUE(app.start(window_program(), COM_QUEUE, {}, current_.path()));
        ASSERT_NO_FATAL_FAILURE(expect_box(app, "Fault to load resource file.", ICON_ERROR));
        expect_ends(app);

        const ConsoleRun run = run_console(console_program(), "get \"VX-318 COM\" poweroff", current_.path());
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(3u, run.code);
        EXPECT_EQ("", run.out);
        EXPECT_EQ("vx318cli: Fault to load resource file. " + module + c.why + "\n", run.err);
        EXPECT_FALSE(exists(module + ".loaded"));
    }
}

// A resource module of this version whose texts ask for more than the
// programs give them is shown as it is: the window reads no string from
// where no argument lies and serves on under its title; the console ends
// with its report, in its own words.
TEST_F(Planted, ResourceTextsThatAskForMoreThanTheyAreGivenAreShownAsTheyAre)
{
    const std::string asks = " %s%s%s%s %lu%lu %n";
    ASSERT_TRUE(copy_file(bin_dir() + "\\..\\plant\\hostile-formats\\" + RESOURCES,
                          program_.path() + "\\" + RESOURCES));
    {
        App app;
        ASSERT_TRUE(app.start(window_program(), COM_QUEUE, {}, current_.path()));
        ASSERT_NO_FATAL_FAILURE(expect_serves(app));
        char title[512] = {};
        GetWindowTextA(e2e::wait_main_or_select(app.pid(), WAIT_LONG), title, sizeof title);
        EXPECT_EQ("IDS_MAIN_TITLE" + asks, std::string(title));
    }
    ASSERT_TRUE(sim_fault("silent"));
    const ConsoleRun run = run_console(console_program(), "get \"VX-318 COM\" poweroff --json", current_.path());
    ASSERT_TRUE(sim_clear_faults());
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(4u, run.code) << run.err;
    // The console's report is in its own words, whatever the module holds.
    EXPECT_NE(run.out.find("poweroff: The setting cannot be read from the printer."), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("IDS_READ_FAILED"), std::string::npos) << run.out;
}

// A console with administrator rights (as every program under Wine) takes
// no port library from its own folder once others may write there: only
// the system folder may supply it then.
TEST_F(Planted, ConsoleTakesNoPortLibraryFromItsFolderWhenOthersMayWriteThere)
{
    ASSERT_TRUE(sim_set("poweroff", 42));
    const std::string stand_in = bin_dir() + "\\" + PORTLIB;
    const std::string plant = bin_dir() + "\\..\\plant\\" + PLANT;
    struct Case {
        const char *what;
        bool others_write;
        std::string beside;     // the port library in the program's folder
        bool in_system_folder;  // the stand-in there too
        bool served;            // else refused
    };
    const Case cases[] = {
        {"a folder only the run's own account may change", false, stand_in, false, true},
        {"a folder everyone may change", true, stand_in, false, false},
        {"a folder everyone may change, the library in the system folder", true, plant, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        for (const char *file : {"vx318cli.exe", RESOURCES})
            ASSERT_TRUE(copy_file(bin_dir() + "\\" + file, folder.path() + "\\" + file)) << file;
        ASSERT_TRUE(copy_file(c.beside, folder.path() + "\\" + PORTLIB));
        if (c.others_write) {
            ASSERT_TRUE(let_everyone_write(folder.path()));
        }
        std::unique_ptr<SystemFile> system_copy;
        if (c.in_system_folder) {
            system_copy.reset(new SystemFile(stand_in, PORTLIB));
            ASSERT_TRUE(system_copy->copied());
        }
        const ConsoleRun run = run_console(folder.path() + "\\vx318cli.exe", "get \"VX-318 USB\" poweroff",
                                           current_.path());
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(c.served ? 0u : 3u, run.code);
        EXPECT_EQ(c.served ? "poweroff=42\n" : "", run.out);
        const std::string refused = "vx318cli: the USB port library tgfilo.dll is not taken from the folder "
                                    + folder.path()
                                    + ": users who are not administrators may write to that folder, and this run "
                                      "has administrator rights. Install the programs where only administrators "
                                      "can write (the package's folder under Program Files), or put the maker's "
                                      "tgfilo.dll in the system folder\n";
        EXPECT_EQ(c.served ? "" : refused, run.err);
        EXPECT_FALSE(exists(folder.path() + "\\" + PORTLIB + ".loaded"));
    }
}

// "Info Dll" of each form the value may take, the driver's module in the
// build folder and the planted one beside the program's start.
TEST_F(Planted, InfoDllIsTakenOnlyAsAPathOrANameInTheProgramOrSystemFolder)
{
    struct Case {
        const char *what;
        DWORD type;
        std::string data;
        UINT box;  // 0: none; 1: "Failed to load Driver Information File."
        bool ends;
    };
    const std::string info_module = bin_dir() + "\\vx318info.dll";
    const Case cases[] = {
        {"expandable string", REG_EXPAND_SZ, "%VX318_TEST_INFO%", 0, false},
        {"bare name found only in the current folder and on PATH", REG_SZ, PLANT, 1, false},
        {"number", REG_DWORD, std::string("\x18\x03\0\0", 4), IDS_NO_DRIVER_KEY, true},
    };
    ASSERT_TRUE(SetEnvironmentVariableA("VX318_TEST_INFO", info_module.c_str()));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        e2e::DriverKeyGuard guard;
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, e2e::DEVICE_KEY, 0, KEY_SET_VALUE, &key));
        const DWORD size = static_cast<DWORD>(c.data.size() + (c.type == REG_DWORD ? 0 : 1));
        const LONG rc =
            RegSetValueExA(key, "Info Dll", 0, c.type, reinterpret_cast<const BYTE *>(c.data.c_str()), size);
        RegCloseKey(key);
        ASSERT_EQ(ERROR_SUCCESS, rc);

        App app;
        ASSERT_TRUE(app.start(window_program(), COM_QUEUE, {}, current_.path()));
        if (c.box == 1) {
            ASSERT_NO_FATAL_FAILURE(expect_box(app, "Failed to load Driver Information File.", ICON_NONE));
        } else if (c.box != 0) {
            ASSERT_NO_FATAL_FAILURE(expect_box(app, e2e::resource_string(c.box), ICON_ERROR));
        }
        if (c.ends) {
            expect_ends(app);
        } else if (c.box == 0) {
            expect_serves(app);
        } else {
            // Without a model code the opening read may say what failed.
            HWND main = e2e::wait_main_or_select(app.pid(), WAIT_LONG);
            ASSERT_NE(nullptr, main);
            EXPECT_TRUE(e2e::is_main_window(main));
        }
        app.kill();
        set_port(COM_QUEUE, page_e2e::COM_QUEUE_PORT);
    }
}

// ---- the switch journal ----------------------------------------------------------

bool noted(const std::string &queue)
{
    return RegGetValueA(HKEY_LOCAL_MACHINE, e2e::SWITCH_JOURNAL, queue.c_str(), RRF_RT_ANY, nullptr, nullptr, nullptr)
           == ERROR_SUCCESS;
}

struct Note {
    const char *what;
    std::string note_queue;  // the queue the note names
    const char *queue;       // the local queue behind it; null for none
    const char *own_port;
    std::string noted_port;
    bool acted_on;
    DWORD type = REG_SZ;
};

class SwitchJournal : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (const Note &n : notes_) {
            if (n.queue)
                set_port(n.queue, n.own_port);
            e2e::forget_journal_note(n.note_queue.c_str());
        }
    }
    std::vector<Note> notes_;
};

// Every queue is on "FILE:" with a note naming its port, as a killed run
// would leave it; the next start gives back only what the program itself
// could have taken, and drops every note.
TEST_F(SwitchJournal, OnlyNotesOfLocalVx318QueuesWithAComPortAreActedOn)
{
    char computer[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD length = sizeof computer;
    ASSERT_TRUE(GetComputerNameA(computer, &length));
    notes_ = {
        {"another driver", "Office Laser", "Office Laser", "COM6:", "COM6:", false},
        {"a printer port", "VX-318 LPT", "VX-318 LPT", "LPT1:", "LPT1:", false},
        {"a COM alias, never switched", "VX-318 TGCOM", "VX-318 TGCOM", "TGCOM5", "TGCOM5", false},
        {"a share for a port", "VX-318 COM12", "VX-318 COM12", "COM12:", "\\\\elsewhere\\share", false},
        {"a queue named with a server", std::string("\\\\") + computer + "\\VX-318 TGCOM12", "VX-318 TGCOM12",
         "TGCOM12", "COM12:", false},
        {"a COM port pooled with a printer port", "VX-318 USB", "VX-318 USB", "USB001", "COM6:,LPT1:", false},
        {"a COM port's name running on into a share", "VX-318 TGUSB", "VX-318 TGUSB", "TGUSB001",
         "COM6:\\\\elsewhere\\share", false},
        {"a note that is no string", "VX-318 TGCOM12", nullptr, nullptr, std::string("\x06\0\0\0", 4), false,
         REG_DWORD},
        {"the program's own note", COM_QUEUE, COM_QUEUE, "COM6:", "COM6:", true},
        {"the program's own note of a pool of COM ports", "VX-318 lower", "VX-318 lower", "com6:", "COM5:,COM12:",
         true},
    };
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, e2e::SWITCH_JOURNAL, 0, nullptr, 0,
                                             KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &key, nullptr));
    for (const Note &n : notes_) {
        if (n.queue) {
            ASSERT_EQ(n.own_port, page_e2e::queue_port(n.queue)) << n.what;
            ASSERT_TRUE(set_port(n.queue, "FILE:")) << n.what;
        }
        const DWORD size = static_cast<DWORD>(n.noted_port.size() + (n.type == REG_SZ));
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, n.note_queue.c_str(), 0, n.type,
                                                reinterpret_cast<const BYTE *>(n.noted_port.c_str()), size));
    }
    RegCloseKey(key);

    const ConsoleRun run = run_console(bin_dir() + "\\vx318cli.exe", "list", bin_dir());
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(0u, run.code) << run.err;

    for (const Note &n : notes_) {
        SCOPED_TRACE(n.what);
        if (n.queue) {
            EXPECT_EQ(n.acted_on ? n.noted_port : "FILE:", page_e2e::queue_port(n.queue));
        }
        EXPECT_FALSE(noted(n.note_queue));
    }
}

}  // namespace
