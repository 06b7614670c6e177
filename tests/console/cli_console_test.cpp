// vx318cli.exe at a real console: the PIN code typed twice without echo,
// and a run ended from the console (Ctrl+C, the console closed) while it
// holds a COM queue on "FILE:".
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include <nlohmann/json.hpp>

#include "tests/console/cli_run.h"
#include "tests/guidriver/guidriver.h"
#include "tests/settings/page_e2e.h"
#include "tests/simctl/simctl.h"

using namespace page_e2e;

namespace {

std::string cli_exe()
{
    return guidriver::bin_dir() + "\\vx318cli.exe";
}

// A console of the test's own, which a console program started with its
// handles shares: keys are typed into its input, and its screen is read
// back. Without it the test process has none, as before.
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

    DWORD input_mode() const
    {
        DWORD mode = 0;
        return GetConsoleMode(input, &mode) ? mode : 0xFFFFFFFF;
    }

    HANDLE input = INVALID_HANDLE_VALUE;
    HANDLE screen = INVALID_HANDLE_VALUE;
};

struct PinTyping {
    const char *name;
    std::string keys;
    unsigned long exit_code;
    const char *code_after;  // the printer's PIN code once the run has ended
};

// At a console the code is asked for twice, neither entry echoed, and the
// console's input is left as it was found; two entries that differ send
// nothing.
TEST(CliConsole, PinCodeIsTypedTwiceUnseenAndAMismatchSendsNothing)
{
    const PinTyping cases[] = {
        {"same code twice", "Qz93Kw7\rQz93Kw7\r", 0, "Qz93Kw7"},
        {"second entry differs", "Qz93Kw7\rQz93Kw8\r", 2, "Old1"},
    };
    for (const PinTyping &c : cases) {
        SCOPED_TRACE(c.name);
        store_known_values();
        ASSERT_TRUE(sim_set("pinstate", 1));
        ASSERT_TRUE(sim_set("pincode", "Old1"));
        ASSERT_TRUE(sim_log_clear());
        TestConsole console;
        ASSERT_TRUE(console.ready());
        const DWORD mode_before = console.input_mode();
        ASSERT_NE(mode_before & ENABLE_ECHO_INPUT, 0u);
        ASSERT_TRUE(console.type(c.keys));

        CliProcess run;
        ASSERT_TRUE(run.start(cli_exe(), "set \"" + std::string(QUEUE_USB) + "\" pin=on", "", console.input,
                              console.screen, 0));
        const CliResult r = run.finish(60000);
        ASSERT_TRUE(r.ran);
        EXPECT_EQ(r.exit_code, c.exit_code) << r.out;
        const std::string screen = console.text();
        EXPECT_NE(screen.find("PIN code: "), std::string::npos) << screen;
        EXPECT_NE(screen.find("PIN code again: "), std::string::npos) << screen;
        EXPECT_EQ(screen.find("Qz93Kw"), std::string::npos) << screen;
        EXPECT_EQ(r.out.find("Qz93Kw"), std::string::npos) << r.out;
        EXPECT_EQ(console.input_mode(), mode_before);
        EXPECT_EQ(sim_get("pincode"), c.code_after);
        if (c.exit_code == 2) {
            EXPECT_TRUE(sim_log().empty()) << sim_hex_to_printer(sim_log());
            EXPECT_EQ(sim_get_number("pinstate"), 1);
        } else {
            EXPECT_EQ(sim_get_number("pinstate"), 0);
        }
    }
}

}  // namespace
