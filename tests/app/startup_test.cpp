// Start-up as the user meets it: the fixed messages that end the program,
// the choice of the queue from the command line or the SELECT dialog.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>

#include "resources/resource.h"
#include "tests/app/e2e_support.h"
#include "tests/settings/page_e2e.h"
#include "tests/simctl/simctl.h"
#include "win32/queue_lock.h"
#include "win32/security_descriptor.h"

using namespace guidriver;

namespace {

// Only the text and icon vary between the messages; caption, buttons and missing owner are the
// same for every box and are checked in answer_expected_box.
struct ExpectedBox {
    std::string text;
    IconKind icon;
};

// Waits for the program's message box, checks it and presses OK.
void answer_expected_box(const App &app, const ExpectedBox &expected)
{
    HWND box = wait_message_box(app.pid(), WAIT_LONG);
    ASSERT_NE(nullptr, box) << "no message box: " << expected.text;
    MessageBoxInfo info;
    ASSERT_TRUE(read_message_box(box, &info));
    EXPECT_EQ(expected.text, info.text);
    EXPECT_EQ("Error", info.caption) << "the system's default caption";
    EXPECT_EQ(expected.icon, info.icon);
    // Comparing the whole vector means exactly one button, OK; a box that also offered Cancel
    // would fail.
    EXPECT_EQ(std::vector<int>{IDOK}, info.buttons);
    EXPECT_EQ(nullptr, GetWindow(box, GW_OWNER));
    ASSERT_TRUE(answer_message_box(box, IDOK));
}

// Expects the program to end by itself within WAIT_LONG with exit code 0. The code starts at 99 so
// that one never filled in cannot pass for success.
void expect_ends_quietly(App &app)
{
    DWORD code = 99;
    ASSERT_TRUE(app.wait_exit(WAIT_LONG, &code)) << "the program did not end";
    EXPECT_EQ(0u, code);
}

} // namespace

// The program copied somewhere with the port library it imports but
// without its resource module.
TEST(StartupMessages, ResourceModuleMissing)
{
    // Declared before app and so destroyed after it: Windows will not delete an executable that is
    // still running.
    TempDir dir;
    std::string exe = dir.path() + "\\vx318ut.exe";
    ASSERT_TRUE(copy_file(app_exe(), exe));
    // The loader looks for imported DLLs beside the executable. Without this copy the process
    // would fail to load before it could show its own message.
    ASSERT_TRUE(copy_file(bin_dir() + "\\tgfilo.dll", dir.path() + "\\tgfilo.dll"));
    App app;
    ASSERT_TRUE(app.start(exe, e2e::USB_QUEUE));
    answer_expected_box(app, {"Fault to load resource file.", ICON_ERROR});
    expect_ends_quietly(app);
}

TEST(StartupMessages, DriverKeyMissing)
{
    e2e::DriverKeyGuard guard;
    // There must be a value to begin with, or deleting the key would prove nothing.
    ASSERT_FALSE(guard.info_dll().empty());
    ASSERT_TRUE(e2e::DriverKeyGuard::delete_driver_key());
    App app;
    ASSERT_TRUE(app.start(app_exe(), e2e::USB_QUEUE));
    std::string expected = e2e::resource_string(IDS_NO_DRIVER_KEY);
    // An empty expected text would match a box with no text, so the resource lookup is checked
    // first.
    ASSERT_FALSE(expected.empty());
    answer_expected_box(app, {expected, ICON_ERROR});
    expect_ends_quietly(app);
}

TEST(StartupMessages, InfoDllValueMissing)
{
    e2e::DriverKeyGuard guard;
    ASSERT_TRUE(e2e::DriverKeyGuard::set_info_dll(""));
    App app;
    ASSERT_TRUE(app.start(app_exe(), e2e::USB_QUEUE));
    answer_expected_box(app, {"Fault to load information file name.", ICON_ERROR});
    expect_ends_quietly(app);
}

// An "Info Dll" that names no usable module: the program says so once and
// still opens its main window.
TEST(StartupMessages, InfoModuleUnusable)
{
    struct Case {
        const char *what;
        std::string info_dll;
    };
    const Case cases[] = {
        {"file missing", bin_dir() + "\\no-such-info.dll"},
        {"no MyDeviceCapabilities export", bin_dir() + "\\vx318ut.dll"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case and declared before app, so that app is destroyed first, even
        // when an ASSERT leaves the test early.
        e2e::DriverKeyGuard guard;
        ASSERT_TRUE(e2e::DriverKeyGuard::set_info_dll(c.info_dll));
        App app;
        ASSERT_TRUE(app.start(app_exe(), e2e::USB_QUEUE));
        answer_expected_box(app, {"Failed to load Driver Information File.", ICON_NONE});
        // This wait also accepts the SELECT dialog, hence the separate check for the main window.
        HWND main = e2e::wait_main_or_select(app.pid(), WAIT_LONG);
        ASSERT_NE(nullptr, main);
        EXPECT_TRUE(e2e::is_main_window(main));
    }
}

// The lock of a USB queue taken from the program while a test holds it.
struct LockHolder {
    virtual ~LockHolder() = default;
    virtual bool holds() const = 0;
};

// Another run of the programs, here this test.
struct RunHolds : LockHolder {
    const int taken = take_queue_lock(e2e::USB_QUEUE, 0);
    ~RunHolds() override
    {
        if (taken)
            release_queue_lock();
    }
    bool holds() const override { return taken == 1; }
};

// A process of another account that made the lock's object first, with
// rights that keep every run of the programs out.
struct AnotherUserHolds : LockHolder {
    HANDLE squat = nullptr;
    AnotherUserHolds()
    {
        std::wstring name;
        const SecurityDescriptor nobody(L"D:P");
        SECURITY_ATTRIBUTES attributes = {sizeof attributes, nobody.get(), FALSE};
        if (queue_lock_name(e2e::USB_QUEUE, name))
            squat = CreateMutexW(&attributes, FALSE, name.c_str());
    }
    ~AnotherUserHolds() override
    {
        if (squat)
            CloseHandle(squat);
    }
    bool holds() const override { return squat != nullptr; }
};

// The opening read says who holds the printer's lock, and sends nothing.
TEST(StartupMessages, PrinterInUseByAnotherProgramIsSaidAndNothingSent)
{
    const struct {
        const char *what;
        std::function<std::unique_ptr<LockHolder>()> hold;
        UINT text;
    } cases[] = {
        {"another run", [] { return std::unique_ptr<LockHolder>(new RunHolds); }, IDS_PRINTER_BUSY},
        {"another user", [] { return std::unique_ptr<LockHolder>(new AnotherUserHolds); }, IDS_LOCK_OTHER_USER},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(sim_log_clear());
        const std::unique_ptr<LockHolder> held = c.hold();
        ASSERT_TRUE(held->holds());
        App app;
        ASSERT_TRUE(app.start(app_exe(), e2e::USB_QUEUE));
        HWND box = wait_message_box(app.pid(), WAIT_LONG);
        ASSERT_NE(nullptr, box);
        MessageBoxInfo info;
        ASSERT_TRUE(read_message_box(box, &info));
        EXPECT_EQ(e2e::resource_string(c.text), info.text);
        EXPECT_EQ(ICON_ERROR, info.icon);
        EXPECT_TRUE(sim_log().empty()) << sim_hex_to_printer(sim_log());
        ASSERT_TRUE(answer_message_box(box, IDOK));
        app.kill();
    }
}

// The window started while a console run has the COM queue on "FILE:"
// says that it waits for that run, with Retry and Cancel, and reads
// nothing meanwhile; Retry once the run has ended opens it on the queue's
// own port, over which the opening read reaches the printer.
TEST(StartupMessages, AQueueAConsoleRunHoldsOnFileIsWaitedFor)
{
    const std::string queue = page_e2e::QUEUE_COM;
    App console;
    ASSERT_TRUE(console.start(bin_dir() + "\\vx318cli.exe", "set \"" + queue + "\" autosleep=5 --quiet"));
    ASSERT_TRUE(wait_until([&] { return page_e2e::queue_port(queue.c_str()) == "FILE:"; }, WAIT_LONG, 20));
    App app;
    ASSERT_TRUE(app.start(app_exe(), queue));
    HWND box = wait_message_box(app.pid(), WAIT_LONG);
    ASSERT_NE(nullptr, box);
    MessageBoxInfo info;
    ASSERT_TRUE(read_message_box(box, &info));
    EXPECT_EQ(e2e::resource_string(IDS_WAIT_FOR_RUN), info.text);
    EXPECT_EQ((std::vector<int>{IDRETRY, IDCANCEL}), info.buttons);

    DWORD code = 99;
    ASSERT_TRUE(console.wait_exit(WAIT_LONG * 4, &code));
    EXPECT_EQ(0u, code);
    ASSERT_EQ(page_e2e::COM_QUEUE_PORT, page_e2e::queue_port(queue.c_str()));
    ASSERT_TRUE(sim_log_clear());
    ASSERT_TRUE(answer_message_box(box, IDRETRY));
    HWND main = e2e::wait_main_or_select(app.pid(), WAIT_LONG);
    ASSERT_NE(nullptr, main);
    EXPECT_TRUE(e2e::is_main_window(main));
    EXPECT_EQ(nullptr, find_message_box(app.pid()));
    EXPECT_GE(sim_count(sim_log(), page_e2e::STATUS), 1) << "the opening read went over the COM port";
    EXPECT_EQ(page_e2e::COM_QUEUE_PORT, page_e2e::queue_port(queue.c_str()));
    app.kill();
}

// The counterpart of InfoModuleUnusable: with the driver key left alone, the main window opens and
// no box appears.
TEST(StartupMessages, InfoModuleLoadsSilently)
{
    e2e::Started run;
    ASSERT_TRUE(e2e::start_app(&run, e2e::USB_QUEUE));
    EXPECT_TRUE(e2e::is_main_window(run.window));
    EXPECT_EQ(nullptr, find_message_box(run.app.pid()));
}

TEST(CommandLine, NamesTheQueue)
{
    struct Case {
        std::string tail;
        bool opens_select;
    };
    // The tail has to match a queue name exactly: quotes, lower case or trailing spaces all lead
    // to SELECT. The last tail is 10 + 300 = 310 characters long, and the trace shows its first
    // 40, the name and 30 spaces.
    const Case cases[] = {
        {"VX-318 USB", false},
        {"VX-318 TGCOM", false},
        {"\"VX-318 USB\"", true},
        {"Office Laser", true},
        {"No Such Printer", true},
        {"vx-318 usb", true},
        {"", true},
        {"VX-318 USB" + std::string(300, ' '), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("tail: [" + c.tail.substr(0, 40) + "]");
        e2e::Started run;
        ASSERT_TRUE(e2e::start_app(&run, c.tail));
        // Both checks are needed, as a window that is neither SELECT nor the main one fails one of
        // them.
        EXPECT_EQ(c.opens_select, e2e::is_select_dialog(run.window));
        EXPECT_EQ(!c.opens_select, e2e::is_main_window(run.window));
    }
}

TEST(Select, ListsTheDriversQueuesInSpoolerOrder)
{
    std::vector<std::string> expected = e2e::vx318_queues();
    // A fixed count keeps two empty lists from passing as equal below.
    ASSERT_EQ(8u, expected.size());
    e2e::Started run;
    ASSERT_TRUE(e2e::start_app(&run, e2e::OTHER_DRIVER_QUEUE));
    ASSERT_TRUE(e2e::is_select_dialog(run.window));
    HWND combo = control(run.window, IDC_SELECT_QUEUES);
    EXPECT_EQ(expected, combo_items(combo));
    EXPECT_EQ(0, combo_selection(combo));
    EXPECT_EQ(nullptr, GetWindow(run.window, GW_OWNER));
    e2e::expect_centred(run.window, window_rect(GetDesktopWindow()));
}

TEST(Select, OkGoesOnWithTheChosenQueue)
{
    std::vector<std::string> queues = e2e::vx318_queues();
    // Entry 0 is the one SELECT starts with, so it tests OK on the default; entry 4 needs a real
    // change of selection.
    for (int index : {0, 4}) {
        SCOPED_TRACE(queues.at(index));
        e2e::Started run;
        ASSERT_TRUE(e2e::start_app(&run, ""));
        ASSERT_TRUE(e2e::is_select_dialog(run.window));
        HWND combo = control(run.window, IDC_SELECT_QUEUES);
        ASSERT_TRUE(choose_combo_item(combo, index));
        // OK is pressed only once the combo shows the new name, so the click cannot go ahead with
        // the earlier choice.
        ASSERT_TRUE(wait_until([&] { return text(combo) == queues.at(index); }, WAIT_LONG));
        ASSERT_TRUE(click(control(run.window, IDOK)));
        // "#32770" is the window class of Windows dialogs in general, so the title has to tell the
        // main window from SELECT.
        HWND main = wait_window(run.app.pid(), "#32770", e2e::main_title("Quillon VX-318").c_str(), WAIT_LONG);
        ASSERT_NE(nullptr, main);
        EXPECT_TRUE(e2e::is_main_window(main));
        EXPECT_EQ(nullptr, find_message_box(run.app.pid()));
    }
}

TEST(Select, CancelAndClosingEndQuietly)
{
    struct Case {
        const char *what;
        void (*act)(HWND select);
    };
    // Three ways of dismissing SELECT, each expected to end the program with code 0. The close
    // command is posted, so that call returns before the dialog has handled it;
    // expect_ends_quietly does the waiting.
    const Case cases[] = {
        {"Cancel button", [](HWND select) { click(control(select, IDCANCEL)); }},
        {"close box", [](HWND select) { PostMessageA(select, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Escape", [](HWND select) { press_escape(select); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        e2e::Started run;
        ASSERT_TRUE(e2e::start_app(&run, "No Such Printer"));
        ASSERT_TRUE(e2e::is_select_dialog(run.window));
        c.act(run.window);
        expect_ends_quietly(run.app);
    }
}
