// How often a start asks the print spooler about its queues, read from
// Wine's winspool trace channel: the program under test is started with
// the channel on, and scripts/e2e-shard.sh gathers the trace lines of the
// shard into the file VX318_TRACE_LOG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "resources/resource.h"
#include "tests/app/e2e_support.h"

using namespace guidriver;

namespace {

const char TRACE_CHANNEL[] = "WINEDEBUG=trace+winspool";

std::string read_file(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

int count_of(const std::string &text, const std::string &word)
{
    int count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
        ++count;
    return count;
}

// The trace lines written between two marks of this test's own. A mark goes
// to the shard's stderr after the program has ended, so once it is in the
// file every line the program wrote before it is too.
class TraceWindow {
public:
    TraceWindow() : path_(windows_path(env("VX318_TRACE_LOG"))) { begin_ = mark(); }

    // The lines from the first mark up to a second one, "" when the second
    // never reached the file.
    std::string close()
    {
        const std::string end = mark();
        std::string text;
        if (!wait_until([&] { return (text = read_file(path_)).find(end) != std::string::npos; }, WAIT_LONG))
            return "";
        const size_t from = text.find(begin_);
        return from == std::string::npos ? "" : text.substr(from, text.find(end) - from);
    }

    bool usable() const { return !env("VX318_TRACE_LOG").empty(); }

private:
    std::string mark()
    {
        static int marks = 0;
        char line[64];
        std::snprintf(line, sizeof line, "0000:trace:test:mark %lu.%d", GetCurrentProcessId(), ++marks);
        std::fprintf(stderr, "%s\n", line);
        std::fflush(stderr);
        return line;
    }

    std::string path_;
    std::string begin_;
};

}  // namespace

// One list of the local queues (EnumPrintersW at level 2: once for the size,
// once for the data) gives the queue, its driver and its port; the queue is
// not opened for its port. TGCOM queues are never switched to "FILE:", so
// nothing else opens one.
TEST(SpoolerLookups, OneQueueListPerStart)
{
    struct Case {
        const char *what;
        bool console;
        std::string tail;
    };
    const Case cases[] = {
        {"queue named on the command line", false, "VX-318 TGCOM"},
        {"queue chosen in SELECT", false, "No Such Printer"},
        {"console get", true, "get \"VX-318 TGCOM\" poweroff"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TraceWindow trace;
        ASSERT_TRUE(trace.usable()) << "run by scripts/e2e-shard.sh, which sets VX318_TRACE_LOG";
        App app;
        if (c.console) {
            ASSERT_TRUE(app.start(bin_dir() + "\\vx318cli.exe", c.tail, {TRACE_CHANNEL}));
            DWORD code = 99;
            ASSERT_TRUE(app.wait_exit(WAIT_LONG, &code));
            EXPECT_EQ(0u, code);
        } else {
            ASSERT_TRUE(app.start(app_exe(), c.tail, {TRACE_CHANNEL}));
            HWND window = e2e::wait_main_or_select(app.pid(), WAIT_LONG);
            ASSERT_NE(nullptr, window);
            if (e2e::is_select_dialog(window)) {
                HWND combo = control(window, IDC_SELECT_QUEUES);
                const std::vector<std::string> items = combo_items(combo);
                const auto tgcom = std::find(items.begin(), items.end(), "VX-318 TGCOM");
                ASSERT_NE(items.end(), tgcom);
                ASSERT_TRUE(choose_combo_item(combo, static_cast<int>(tgcom - items.begin())));
                ASSERT_TRUE(wait_until([&] { return text(combo) == "VX-318 TGCOM"; }, WAIT_LONG));
                ASSERT_TRUE(click(control(window, IDOK)));
                window = wait_window(app.pid(), "#32770", e2e::main_title("Quillon VX-318").c_str(), WAIT_LONG);
            }
            ASSERT_NE(nullptr, window);
            ASSERT_TRUE(wait_until([&] { return e2e::main_window_filled(window); }, WAIT_LONG));
            app.kill();
        }
        const std::string lines = trace.close();
        ASSERT_NE("", lines) << "the trace lines never reached " << env("VX318_TRACE_LOG");
        // Both of Wine's listing calls end in the one that traces each listing.
        EXPECT_EQ(2, count_of(lines, ":trace:winspool:WINSPOOL_EnumPrintersW Found "));
        EXPECT_EQ(0, count_of(lines, ":trace:winspool:OpenPrinter"));
    }
}
