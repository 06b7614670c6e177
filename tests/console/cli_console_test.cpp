// vx318cli.exe at a real console: the PIN code typed twice without echo,
// and a run ended from the console (Ctrl+C, the console closed) while it
// holds a COM queue on "FILE:".
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/e2e_support.h"
#include "tests/console/cli_run.h"
#include "tests/guidriver/guidriver.h"
#include "tests/settings/page_e2e.h"
#include "tests/simctl/simctl.h"
#include "win32/port_redirect.h"

using namespace page_e2e;

namespace {

std::string cli_exe()
{
    return guidriver::bin_dir() + "\\vx318cli.exe";
}

// A console of the test's own, which a console program started with its
// handles shares: keys are typed into its input, and its screen is read
// back. The test process is left without a console when it goes.
class TestConsole {
public:
    TestConsole()
    {
        FreeConsole();
        if (!AllocConsole())
            return;
        SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
        input = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                            OPEN_EXISTING, 0, nullptr);
        screen = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                             OPEN_EXISTING, 0, nullptr);
    }
    ~TestConsole()
    {
        if (input != INVALID_HANDLE_VALUE)
            CloseHandle(input);
        if (screen != INVALID_HANDLE_VALUE)
            CloseHandle(screen);
        FreeConsole();
    }
    TestConsole(const TestConsole &) = delete;
    TestConsole &operator=(const TestConsole &) = delete;

    bool ready() const { return input != INVALID_HANDLE_VALUE && screen != INVALID_HANDLE_VALUE; }

    // Each character pressed and released; '\r' is the Enter key.
    bool type(const std::string &keys)
    {
        std::vector<INPUT_RECORD> records;
        for (char c : keys) {
            for (BOOL down : {TRUE, FALSE}) {
                INPUT_RECORD r = {};
                r.EventType = KEY_EVENT;
                r.Event.KeyEvent.bKeyDown = down;
                r.Event.KeyEvent.wRepeatCount = 1;
                r.Event.KeyEvent.wVirtualKeyCode = c == '\r' ? VK_RETURN : LOBYTE(VkKeyScanA(c));
                r.Event.KeyEvent.uChar.AsciiChar = c;
                records.push_back(r);
            }
        }
        DWORD written = 0;
        return WriteConsoleInputA(input, records.data(), static_cast<DWORD>(records.size()), &written)
               && written == records.size();
    }

    // Every character of the screen buffer, row after row.
    std::string text() const
    {
        CONSOLE_SCREEN_BUFFER_INFO info = {};
        if (!GetConsoleScreenBufferInfo(screen, &info))
            return "(cannot read the screen)";
        std::string chars(static_cast<size_t>(info.dwSize.X) * info.dwSize.Y, ' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterA(screen, chars.data(), static_cast<DWORD>(chars.size()), COORD{0, 0}, &read);
        chars.resize(read);
        return chars;
    }

    // The same as the console holds it, in characters, given in UTF-8.
    std::string characters() const
    {
        CONSOLE_SCREEN_BUFFER_INFO info = {};
        if (!GetConsoleScreenBufferInfo(screen, &info))
            return "(cannot read the screen)";
        std::wstring chars(static_cast<size_t>(info.dwSize.X) * info.dwSize.Y, L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen, &chars[0], static_cast<DWORD>(chars.size()), COORD{0, 0}, &read);
        std::string utf8(read * 3 + 1, '\0');
        const int size = WideCharToMultiByte(CP_UTF8, 0, chars.data(), static_cast<int>(read), &utf8[0],
                                             static_cast<int>(utf8.size()), nullptr, nullptr);
        utf8.resize(size > 0 ? static_cast<size_t>(size) : 0);
        return utf8;
    }

    DWORD input_mode() const
    {
        DWORD mode = 0;
        return GetConsoleMode(input, &mode) ? mode : 0xFFFFFFFF;
    }

    HANDLE input = INVALID_HANDLE_VALUE;
    HANDLE screen = INVALID_HANDLE_VALUE;
};

// Ctrl+C on the console the test shares with the run. The test ignores
// Ctrl+C meanwhile, until the run has ended: a child started while it
// ignores it would ignore it too. True once the run has ended.
bool ctrl_c_ends(const CliProcess &run)
{
    SetConsoleCtrlHandler(nullptr, TRUE);
    const bool ended = GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) && run.ends_within(20000);
    SetConsoleCtrlHandler(nullptr, FALSE);
    return ended;
}

// The same on the run's own console, which the test joins for it.
bool press_ctrl_c(const CliProcess &run)
{
    FreeConsole();
    const bool ended = AttachConsole(run.pid()) && ctrl_c_ends(run);
    FreeConsole();
    return ended;
}

// Known values, the PIN code "Old1" on, and the wire log cleared.
void printer_with_code_old1()
{
    store_known_values();
    ASSERT_TRUE(sim_set("pinstate", 1));
    ASSERT_TRUE(sim_set("pincode", "Old1"));
    ASSERT_TRUE(sim_log_clear());
}

struct PinTyping {
    const char *name;
    std::string keys;
    bool error_piped;  // standard error a pipe, not the console
    unsigned long exit_code;
    // The printer once the run has ended.
    const char *code_after;
    long state_after;
    bool nothing_sent;
};

// At a console the code is asked for twice, on the console's screen even
// when standard error goes elsewhere, neither entry echoed, and the
// console's input is left as it was found; two entries that differ send
// nothing.
TEST(CliConsole, PinCodeIsTypedTwiceUnseenAndAMismatchSendsNothing)
{
    const PinTyping cases[] = {
        {"same code twice", "Qz93Kw7\rQz93Kw7\r", false, 0, "Qz93Kw7", 0, false},
        {"second entry differs", "Qz93Kw7\rQz93Kw8\r", false, 2, "Old1", 1, true},
        {"same code twice, standard error a pipe", "Qz93Kw7\rQz93Kw7\r", true, 0, "Qz93Kw7", 0, false},
    };
    for (const PinTyping &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(printer_with_code_old1());
        TestConsole console;
        ASSERT_TRUE(console.ready());
        const DWORD mode_before = console.input_mode();
        ASSERT_NE(mode_before & ENABLE_ECHO_INPUT, 0u);
        ASSERT_TRUE(console.type(c.keys));

        CliProcess run;
        ASSERT_TRUE(run.start(cli_exe(), "set \"" + std::string(QUEUE_USB) + "\" pin=on", "", console.input,
                              c.error_piped ? nullptr : console.screen, 0));
        const CliResult r = run.finish(60000);
        ASSERT_TRUE(r.ran);
        EXPECT_EQ(r.exit_code, c.exit_code) << r.out;
        const std::string screen = console.text();
        EXPECT_NE(screen.find("Type the printer's new PIN code, then Enter; it is not shown."), std::string::npos)
            << screen;
        EXPECT_NE(screen.find("PIN code: "), std::string::npos) << screen;
        EXPECT_NE(screen.find("PIN code again: "), std::string::npos) << screen;
        EXPECT_EQ(screen.find("Qz93Kw"), std::string::npos) << screen;
        EXPECT_EQ(r.out.find("Qz93Kw"), std::string::npos) << r.out;
        EXPECT_EQ(r.err.find("Qz93Kw"), std::string::npos) << r.err;
        EXPECT_EQ(console.input_mode(), mode_before);
        EXPECT_EQ(sim_get("pincode"), c.code_after);
        EXPECT_EQ(sim_get_number("pinstate"), c.state_after);
        EXPECT_EQ(sim_log().empty(), c.nothing_sent) << sim_hex_to_printer(sim_log());
    }
}

// A name beyond the console's code page shows as it is, written to the
// console in characters; through a pipe it would come as UTF-8.
TEST(CliConsole, NamesBeyondTheCodePageShowRightAtTheConsole)
{
    const std::string name = "Kasse B\xC3\xBCro \xE6\x9D\xB1\xE4\xBA\xAC";  // Kasse Büro 東京
    TestConsole console;
    ASSERT_TRUE(console.ready());
    CliProcess run;
    ASSERT_TRUE(run.start(cli_exe(), "get " + quoted(name), "", nullptr, console.screen, 0));
    const CliResult r = run.finish(60000);
    ASSERT_TRUE(r.ran);
    EXPECT_EQ(r.exit_code, 3u);
    const std::string screen = console.characters();
    EXPECT_NE(screen.find("no printer queue named \"" + name + "\""), std::string::npos) << screen;
}

// Ctrl+C while the code is being typed: the console gets its echo back,
// nothing is sent, and the report says why the run ended.
TEST(CliConsole, CtrlCAtThePinPromptGivesTheConsoleItsEchoBack)
{
    ASSERT_NO_FATAL_FAILURE(printer_with_code_old1());
    TestConsole console;
    ASSERT_TRUE(console.ready());
    const DWORD mode_before = console.input_mode();
    ASSERT_TRUE(console.type("Qz9"));
    CliProcess run;
    ASSERT_TRUE(run.start(cli_exe(), "set \"" + std::string(QUEUE_USB) + "\" pin=on --json", "", console.input,
                          console.screen, 0));
    ASSERT_TRUE(guidriver::wait_until([&] { return console.text().find("PIN code: ") != std::string::npos; }, 20000));
    EXPECT_TRUE(ctrl_c_ends(run));
    const CliResult r = run.finish(0);
    ASSERT_TRUE(r.ran);
    EXPECT_EQ(r.exit_code, 4u) << r.out;
    EXPECT_EQ(report_of(r)["error"], "interrupted: Ctrl+C") << r.out;
    EXPECT_EQ(console.input_mode(), mode_before);
    EXPECT_EQ(console.text().find("Qz9"), std::string::npos) << console.text();
    EXPECT_TRUE(sim_log().empty()) << sim_hex_to_printer(sim_log());
    EXPECT_EQ(sim_get("pincode"), "Old1");
}

// Whatever a run left, the next test finds the COM queue on its own port
// and no note.
struct ComQueueGivenBack {
    ~ComQueueGivenBack()
    {
        set_queue_port(QUEUE_COM, COM_QUEUE_PORT);
        e2e::forget_journal_note(QUEUE_COM);
    }
};

// Ctrl+C while the change is on the wire: the COM queue the run pointed at
// "FILE:" has its own port back and no note, and the run ends with its one
// report, naming what stopped it, and exit code 4. (Wine ends a program
// whose console window is closed without calling its handler, and sends no
// Ctrl+Break to a console's programs, so Ctrl+C stands for them all here.)
TEST(CliConsole, CtrlCGivesThePortBackAndEndsWithTheReport)
{
    store_known_values();
    ComQueueGivenBack give_back;
    ASSERT_EQ(queue_port(QUEUE_COM), COM_QUEUE_PORT);
    CliProcess run;
    ASSERT_TRUE(run.start(cli_exe(), "set \"" + std::string(QUEUE_COM) + "\" autosleep=5 --json", "", nullptr, nullptr,
                          CREATE_NEW_CONSOLE));
    // The port switches before the serial line opens; the change's waits
    // follow, seconds of them.
    ASSERT_TRUE(guidriver::wait_until([] { return queue_port(QUEUE_COM) == "FILE:"; }, 20000, 20));
    EXPECT_NE(e2e::journal_note(QUEUE_COM), "");
    EXPECT_TRUE(press_ctrl_c(run));
    const CliResult r = run.finish(0);
    ASSERT_TRUE(r.ran);
    EXPECT_EQ(r.exit_code, 4u) << r.out << r.err;
    const nlohmann::json report = report_of(r);
    EXPECT_EQ(report["command"], "set");
    EXPECT_EQ(report["exit_code"], 4);
    EXPECT_EQ(report["error"], "interrupted: Ctrl+C") << r.out;
    EXPECT_NE(r.err.find("vx318cli: interrupted: Ctrl+C\n"), std::string::npos) << r.err;
    EXPECT_EQ(queue_port(QUEUE_COM), COM_QUEUE_PORT);
    EXPECT_EQ(e2e::journal_note(QUEUE_COM), "");
}

// Ctrl+C while two COM queues of a fleet run are on "FILE:" at once, each
// switched by its own worker: both get their own ports back and lose
// their notes, and the run ends with its report.
TEST(CliConsole, CtrlCMidFleetGivesEveryComQueueItsPortBack)
{
    const char *prefix = std::getenv("WINEPREFIX");
    ASSERT_NE(prefix, nullptr);
    const char *queues[] = {"Fleet COM11", "Fleet COM12"};
    const char *ports[] = {"COM11:", "COM12:"};
    SimPrinter eleven("COM11", {std::string(prefix) + "/dosdevices/com11"});
    SimPrinter twelve("COM12", {std::string(prefix) + "/dosdevices/com12"});
    ASSERT_TRUE(eleven.reset() && twelve.reset());
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(e2e::add_driver_queue(queues[i], ports[i])) << queues[i];
    const auto both_on_file = [&] { return queue_port(queues[0]) == "FILE:" && queue_port(queues[1]) == "FILE:"; };
    CliProcess run;
    const std::string profile = scratch_dir("interrupted-fleet") + "\\autosleep.json";
    ASSERT_TRUE(write_text_file(profile, R"({"format_version": 1, "settings": {"autosleep": 5}})"));
    const std::string both = quoted(queues[0]) + " " + quoted(queues[1]);
    ASSERT_TRUE(run.start(cli_exe(), "apply " + quoted(profile) + " " + both + " --json", "", nullptr, nullptr,
                          CREATE_NEW_CONSOLE));
    ASSERT_TRUE(guidriver::wait_until(both_on_file, 20000, 10));
    EXPECT_TRUE(press_ctrl_c(run));
    const CliResult r = run.finish(0);
    ASSERT_TRUE(r.ran);
    EXPECT_EQ(r.exit_code, 4u) << r.out << r.err;
    EXPECT_EQ(report_of(r)["error"], "interrupted: Ctrl+C") << r.out;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(queues[i]);
        EXPECT_EQ(queue_port(queues[i]), ports[i]);
        EXPECT_EQ(e2e::journal_note(queues[i]), "");
    }
}

struct SaveInterrupted {
    const char *name;
    const char *before;  // the file's text before the run, nullptr for none
};

// Ctrl+C while save reads the printer: the empty file it made, to be sure
// the profile could be written there, goes with the run as on any other
// failure; a file that was there before keeps its text.
TEST(CliConsole, CtrlCDuringSaveLeavesTheFileAsItWas)
{
    const SaveInterrupted cases[] = {
        {"no file before", nullptr},
        {"a file before", "{\"format_version\": 1}"},
    };
    const std::string path = scratch_dir("interrupted-save") + "\\printer.json";
    for (const SaveInterrupted &c : cases) {
        SCOPED_TRACE(c.name);
        store_known_values();
        DeleteFileA(path.c_str());
        if (c.before) {
            ASSERT_TRUE(write_text_file(path, c.before));
        }
        // Slow replies: the reads take seconds.
        ASSERT_TRUE(sim_fault("delay 300"));
        CliProcess run;
        ASSERT_TRUE(run.start(cli_exe(), "save " + quoted(QUEUE_USB) + " " + path + " --json", "", nullptr, nullptr,
                              CREATE_NEW_CONSOLE));
        // The printer is read once the file has been opened.
        ASSERT_TRUE(guidriver::wait_until([] { return !sim_log().empty(); }, 20000, 20));
        EXPECT_TRUE(press_ctrl_c(run));
        const CliResult r = run.finish(0);
        ASSERT_TRUE(sim_clear_faults());
        ASSERT_TRUE(r.ran);
        EXPECT_EQ(r.exit_code, 4u) << r.out;
        EXPECT_EQ(report_of(r)["error"], "interrupted: Ctrl+C") << r.out;
        if (c.before)
            EXPECT_EQ(file_text(path), c.before);
        else
            EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << file_text(path);
    }
}

}  // namespace
