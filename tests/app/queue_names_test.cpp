// The window and queue names as the spooler holds them: names outside the
// system's code page on the command line and in SELECT, and a spooler that
// cannot list its queues.
#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "tests/app/e2e_support.h"
#include "tests/simctl/simctl.h"

using namespace guidriver;

namespace {

// Two names that code page 1252 turns into the same "?? ??": one on a COM
// port, the other on USB, so that the wire tells which was read.
const char TOKYO[] = "\xE6\x9D\xB1\xE4\xBA\xAC \xE3\x83\xAC\xE3\x82\xB8";  // 東京 レジ
const char OSAKA[] = "\xE5\xA4\xA7\xE9\x98\xAA \xE3\x83\xAC\xE3\x82\xB8";  // 大阪 レジ

struct Named {
    const char *queue;
    SimTransport transport;
};
const Named NAMED[] = {{TOKYO, SIM_SERIAL}, {OSAKA, SIM_USB}};

class QueueNames : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        e2e::add_driver_queue(TOKYO, "COM12:");
        e2e::add_driver_queue(OSAKA, "USB001");
    }
    void SetUp() override
    {
        ASSERT_EQ(GetACP(), 1252u);
        ASSERT_TRUE(sim_reset());
    }

    // The main window filled from the printer of the queue's own port.
    void expect_read_from(HWND window, SimTransport transport)
    {
        ASSERT_TRUE(e2e::is_main_window(window));
        ASSERT_TRUE(wait_until([&] { return e2e::main_window_filled(window); }, WAIT_LONG));
        const std::vector<WireChunk> log = sim_log();
        ASSERT_FALSE(log.empty());
        for (const WireChunk &chunk : log) {
            EXPECT_EQ(chunk.transport, transport) << sim_hex_to_printer(log);
        }
    }
};

TEST_F(QueueNames, TheCommandLineNameOpensThatQueue)
{
    for (const Named &n : NAMED) {
        SCOPED_TRACE(n.queue);
        ASSERT_TRUE(sim_log_clear());
        e2e::Started run;
        ASSERT_TRUE(e2e::start_app(&run, n.queue));
        expect_read_from(run.window, n.transport);
    }
}

TEST_F(QueueNames, SelectShowsTheNamesAsTheyAreAndOpensTheOneChosen)
{
    for (const Named &n : NAMED) {
        SCOPED_TRACE(n.queue);
        e2e::Started run;
        ASSERT_TRUE(e2e::start_app(&run, "No Such Printer"));
        ASSERT_TRUE(e2e::is_select_dialog(run.window));
        HWND combo = control(run.window, IDC_SELECT_QUEUES);
        const std::vector<std::string> items = combo_items(combo, CP_UTF8);
        const auto at = std::find(items.begin(), items.end(), n.queue);
        ASSERT_NE(items.end(), at);
        EXPECT_EQ(1, std::count(items.begin(), items.end(), n.queue));
        ASSERT_TRUE(choose_combo_item(combo, static_cast<int>(at - items.begin())));
        ASSERT_TRUE(sim_log_clear());
        ASSERT_TRUE(click(control(run.window, IDOK)));
        HWND main = wait_window(run.app.pid(), "#32770", e2e::main_title("Quillon VX-318").c_str(), WAIT_LONG);
        ASSERT_NE(nullptr, main);
        expect_read_from(main, n.transport);
    }
}

// Wine's spooler fails to list its queues once one has a name of 255
// characters; the queue is this shard's own.
TEST(QueueListFails, TheWindowSaysSoWithTheSystemError)
{
    const std::string name = "VX-318 " + std::string(248, 'L');
    ASSERT_TRUE(e2e::add_driver_queue(name.c_str(), "USB001"));
    DWORD needed = 0;
    DWORD count = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed + 1);
    ASSERT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count));
    // The code Wine leaves differs from one call to the next: the message
    // is the resource's with a number in its place.
    const std::string format = e2e::resource_string(IDS_QUEUE_LIST_FAILED);
    const std::string before_code = format.substr(0, format.find("%lu"));
    for (const char *tail : {"", e2e::USB_QUEUE}) {
        SCOPED_TRACE(tail);
        App app;
        ASSERT_TRUE(app.start(app_exe(), tail));
        HWND box = wait_message_box(app.pid(), WAIT_LONG);
        ASSERT_NE(nullptr, box) << "no message box";
        MessageBoxInfo info;
        ASSERT_TRUE(read_message_box(box, &info));
        ASSERT_EQ(0u, info.text.rfind(before_code, 0)) << info.text;
        ASSERT_EQ('.', info.text.back()) << info.text;
        const std::string code_text = info.text.substr(before_code.size(), info.text.size() - before_code.size() - 1);
        EXPECT_FALSE(code_text.empty());
        EXPECT_EQ(std::string::npos, code_text.find_first_not_of("0123456789")) << info.text;
        EXPECT_EQ(ICON_ERROR, info.icon);
        EXPECT_EQ(nullptr, GetWindow(box, GW_OWNER));
        ASSERT_TRUE(answer_message_box(box, IDOK));
        DWORD code = 99;
        ASSERT_TRUE(app.wait_exit(WAIT_LONG, &code)) << "the program did not end";
        EXPECT_EQ(0u, code);
    }
    EXPECT_TRUE(e2e::delete_queue(name.c_str()));
}

}  // namespace
