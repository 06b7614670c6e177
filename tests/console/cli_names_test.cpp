// vx318cli and queue names as the spooler holds them: names outside the
// system's code page, names like a setting, the queues --all leaves out,
// and a spooler that cannot list its queues.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "resources/resource.h"
#include "tests/app/e2e_support.h"
#include "tests/console/cli_run.h"
#include "tests/guidriver/guidriver.h"
#include "tests/settings/page_e2e.h"
#include "tests/simctl/simctl.h"
#include "win32/port_redirect.h"

using namespace page_e2e;
using nlohmann::json;

namespace {

// Two names that code page 1252 turns into the same "?? ??".
const char TOKYO[] = "\xE6\x9D\xB1\xE4\xBA\xAC \xE3\x83\xAC\xE3\x82\xB8";  // 東京 レジ
const char OSAKA[] = "\xE5\xA4\xA7\xE9\x98\xAA \xE3\x83\xAC\xE3\x82\xB8";  // 大阪 レジ
const char TOKYO_PORT[] = "COM12:";
const char OSAKA_PORT[] = "USB001";

// The queues the tests below add, each once in the shard's own prefix.
void add_queue_once(const char *name, const char *port)
{
    if (queue_port(name) == "(cannot open)") {
        ASSERT_TRUE(e2e::add_driver_queue(name, port)) << "error " << GetLastError();
    }
}

class CliNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Names outside the code page are what this is about.
        ASSERT_EQ(GetACP(), 1252u);
        add_queue_once(TOKYO, TOKYO_PORT);
        add_queue_once(OSAKA, OSAKA_PORT);
        store_known_values();
    }
};

bool all_on(const std::vector<WireChunk> &log, SimTransport transport)
{
    for (const WireChunk &chunk : log) {
        if (chunk.transport != transport)
            return false;
    }
    return !log.empty();
}

TEST_F(CliNames, EachOfTwoQueuesBeyondTheCodePageIsTheOneChanged)
{
    struct Case {
        const char *queue;
        const char *other;
        SimTransport transport;
        bool switched;  // a COM queue, pointed at "FILE:" during the change
    };
    const Case cases[] = {{TOKYO, OSAKA, SIM_SERIAL, true}, {OSAKA, TOKYO, SIM_USB, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.queue);
        store_known_values();
        CliProcess run;
        ASSERT_TRUE(run.start(guidriver::bin_dir() + "\\vx318cli.exe", "set " + quoted(c.queue) + " autosleep=5"));
        if (c.switched) {
            EXPECT_TRUE(guidriver::wait_until([&] { return queue_port(c.queue) == "FILE:"; }, 5000))
                << "the queue changed was not pointed at FILE:";
        }
        const CliResult r = run.finish();
        ASSERT_TRUE(r.ran);
        EXPECT_EQ(r.exit_code, 0u) << r.err;
        EXPECT_EQ(sim_get_number("autosleep"), 5);
        EXPECT_TRUE(all_on(sim_log(), c.transport)) << sim_hex_to_printer(sim_log());
        EXPECT_EQ(queue_port(TOKYO), TOKYO_PORT);
        EXPECT_EQ(queue_port(OSAKA), OSAKA_PORT);
    }
}

TEST_F(CliNames, ListShowsEveryNameAsItIs)
{
    const CliResult text = run_cli("list");
    EXPECT_EQ(text.exit_code, 0u) << text.err;
    // Standard output is a pipe here: the names come as UTF-8.
    EXPECT_NE(text.out.find(std::string(TOKYO) + "\t" + TOKYO_PORT + "\tcom\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find(std::string(OSAKA) + "\t" + OSAKA_PORT + "\tusb\n"), std::string::npos) << text.out;

    const CliResult listed = run_cli("list --json");
    EXPECT_EQ(listed.exit_code, 0u) << listed.err;
    std::vector<std::string> names;
    const json report = report_of(listed);
    for (const json &printer : report["printers"])
        names.push_back(printer["queue"].get<std::string>());
    EXPECT_EQ(std::count(names.begin(), names.end(), TOKYO), 1) << listed.out;
    EXPECT_EQ(std::count(names.begin(), names.end(), OSAKA), 1) << listed.out;
}

// A word that is not valid UTF-16 cannot be kept whole, and the code
// page's form of the two names names neither queue.
TEST_F(CliNames, ANameThatCannotBeKeptWholeIsRefusedAndNothingIsSent)
{
    const struct {
        const char *what;
        std::string args;
        unsigned long exit_code;
    } cases[] = {
        {"a lone surrogate", "set \"\xED\xA0\x80 \xE3\x83\xAC\xE3\x82\xB8\" poweroff=5 --json", 2},
        {"a lone surrogate, --json after it", "get \"\xED\xA0\x80\" --json", 2},
        {"the names in code page 1252", "set \"?? ??\" poweroff=5 --json", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(sim_log_clear());
        const CliResult r = run_cli(c.args);
        ASSERT_TRUE(r.ran);
        EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
        EXPECT_TRUE(report_of(r)["error"].is_string()) << r.out;
        EXPECT_TRUE(sim_log().empty()) << sim_hex_to_printer(sim_log());
        EXPECT_EQ(sim_get_number("poweroff"), 42);
    }
}

// A queue left on FILE: with no note is named as it is, in the report and
// on standard error, like every other message about it.
TEST_F(CliNames, AQueueLeftOnFileIsNamedAsItIs)
{
    struct GiveBack {
        ~GiveBack() { set_queue_port(TOKYO, TOKYO_PORT); }
    } give_back;
    ASSERT_EQ(set_queue_port(TOKYO, "FILE:"), 1);
    ASSERT_TRUE(sim_log_clear());
    const std::string error = std::string("queue \"") + TOKYO + "\" was left on FILE: by another run: "
                              + e2e::resource_string(IDS_LEFT_ON_FILE);
    const CliResult r = run_cli("get " + quoted(TOKYO) + " poweroff --json --quiet");
    EXPECT_EQ(r.exit_code, 3u) << r.out;
    EXPECT_EQ(report_of(r)["error"], error) << r.out;
    const CliResult text = run_cli("get " + quoted(TOKYO) + " poweroff");
    EXPECT_EQ(text.exit_code, 3u) << text.err;
    EXPECT_NE(text.err.find("vx318cli: " + error), std::string::npos) << text.err;
    EXPECT_TRUE(sim_log().empty()) << sim_hex_to_printer(sim_log());
}

// "--" ends the options and the settings: what follows are queues.
TEST_F(CliNames, AQueueNamedLikeASettingIsReachedAfterTheDoubleDash)
{
    add_queue_once("poweroff", "USB001");
    add_queue_once("--json", "USB001");
    const struct {
        std::string args;
        unsigned long exit_code;
        std::string out;
    } cases[] = {
        {"get devname -- poweroff", 0, "devname=Desk 7\n"},
        {"get pin -- --json", 0, "pin=on\n"},
        {"set -- poweroff autosleep=9", 0, ""},
        {"get poweroff", 2, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args);
        const CliResult r = run_cli(c.args);
        ASSERT_TRUE(r.ran);
        EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
        if (!c.out.empty()) {
            EXPECT_EQ(r.out, c.out);
        }
    }
    EXPECT_EQ(sim_get_number("autosleep"), 9);
}

TEST_F(CliNames, AllNamesTheQueuesItLeavesOutAndWhy)
{
    add_queue_once("VX-318 lower", "com6:");
    add_queue_once("VX-318 bare", "COM6");
    const CliResult r = run_cli("get --all poweroff --json");
    const json report = report_of(r);
    std::vector<std::string> read;
    for (const json &printer : report["printers"])
        read.push_back(printer["queue"].get<std::string>());
    EXPECT_NE(std::find(read.begin(), read.end(), "VX-318 bare"), read.end()) << r.out;
    const json skipped = report["skipped"];
    ASSERT_TRUE(skipped.is_array()) << r.out;
    const struct {
        const char *queue;
        const char *port;
        const char *reason;
    } expected[] = {
        {"VX-318 LPT", "LPT1:", "its port LPT1: is neither a USB nor a COM port"},
        {"VX-318 lower", "com6:", "its port com6: is a COM port to Windows, but only COM ports named as the"
                                  " spooler names them, COM and the number in capitals, are served"},
    };
    for (const auto &e : expected) {
        SCOPED_TRACE(e.queue);
        const json entry = {{"queue", e.queue}, {"port", e.port}, {"reason", e.reason}};
        EXPECT_NE(std::find(skipped.begin(), skipped.end(), entry), skipped.end()) << skipped.dump();
        EXPECT_EQ(std::find(read.begin(), read.end(), e.queue), read.end());
    }
    EXPECT_EQ(skipped.size(), 2u) << skipped.dump();

    const CliResult text = run_cli("get --all poweroff");
    for (const auto &e : expected) {
        EXPECT_NE(text.err.find(std::string("left out \"") + e.queue + "\": " + e.reason + "\n"), std::string::npos)
            << text.err;
    }
}

// Wine's spooler fails to list its queues once one has a name of 255
// characters. The queue is this shard's own and goes when the suite ends.
class CliListing : public ::testing::Test {
protected:
    static std::string long_name() { return "VX-318 " + std::string(248, 'L'); }
    static void SetUpTestSuite() { e2e::add_driver_queue(long_name().c_str(), "USB001"); }
    static void TearDownTestSuite() { e2e::delete_queue(long_name().c_str()); }
    void SetUp() override
    {
        DWORD needed = 0;
        DWORD count = 0;
        EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
        std::vector<BYTE> buffer(needed + 1);
        ASSERT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count))
            << "the spooler lists its queues: the failure cannot be shown";
        store_known_values();
    }
};

const char LISTING_FAILED[] = "the printer queues cannot be listed: the spooler gave system error code ";

TEST_F(CliListing, AFailedListingIsAnErrorForEveryCommandThatLists)
{
    const std::string profile = scratch_dir("cli-listing") + "\\one.json";
    ASSERT_TRUE(write_text_file(profile, R"({"format_version": 1, "settings": {"poweroff": 30}})"));
    const std::string file = " \"" + profile + "\"";
    const std::string cases[] = {
        "list",
        "get --all",
        "diff" + file + " --all",
        "apply" + file + " --all",
        "get " + quoted(QUEUE_USB),
        "set " + quoted(QUEUE_USB) + " poweroff=5",
    };
    for (const std::string &args : cases) {
        SCOPED_TRACE(args);
        const CliResult r = run_cli(args + " --json");
        ASSERT_TRUE(r.ran);
        EXPECT_EQ(r.exit_code, 4u) << r.out;
        const json report = report_of(r);
        ASSERT_TRUE(report["error"].is_string()) << r.out;
        EXPECT_EQ(report["error"].get<std::string>().rfind(LISTING_FAILED, 0), 0u) << r.out;
        EXPECT_TRUE(sim_log().empty()) << sim_hex_to_printer(sim_log());

        const CliResult text = run_cli(args);
        EXPECT_EQ(text.exit_code, 4u) << text.err;
        EXPECT_NE(text.err.find(std::string("vx318cli: ") + LISTING_FAILED), std::string::npos) << text.err;
    }
    EXPECT_EQ(sim_get_number("poweroff"), 42);
}

}  // namespace
