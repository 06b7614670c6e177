// vx318cli on several USB printers at once: each queue's port reaches its
// own printer, one that says nothing costs the others nothing, and the
// port library's calls take turns.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/e2e_support.h"
#include "tests/console/cli_run.h"
#include "tests/simctl/simctl.h"

using nlohmann::json;

namespace {

const char FRONT[] = "Fleet Front";
const char BACK[] = "Fleet Back";
// A second queue of the back printer's port: the same printer.
const char BACK_AGAIN[] = "Fleet Back Again";
// Two ports whose names differ in a letter outside ASCII (U+010A, U+011A).
const char DOT[] = "Fleet Dot";
const char DOT_PORT[] = "USB\xC4\x8A";
const char CARON[] = "Fleet Caron";
const char CARON_PORT[] = "USB\xC4\x9A";

// One call into the stand-in port library, as its call file notes it.
struct LibraryCall {
    bool enters;
    std::string port;
};

std::vector<LibraryCall> library_calls(const std::string &path)
{
    std::vector<LibraryCall> calls;
    std::istringstream in(file_text(path));
    std::string way, port, thread;
    while (in >> way >> port >> thread)
        calls.push_back({way == ">", port});
    return calls;
}

// A run of vx318cli whose port-library calls go to the file PATH.
CliResult run_noting_calls(const std::string &args, const std::string &path)
{
    SetEnvironmentVariableA("VX318_TGFILO_CALLS", path.c_str());
    const CliResult r = run_cli(args);
    SetEnvironmentVariableA("VX318_TGFILO_CALLS", nullptr);
    return r;
}

class CliUsbPrinters : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(e2e::add_driver_queue(FRONT, "USB005"));
        ASSERT_TRUE(e2e::add_driver_queue(BACK, "USB006"));
        ASSERT_TRUE(e2e::add_driver_queue(BACK_AGAIN, "USB006"));
        ASSERT_TRUE(e2e::add_driver_queue(DOT, DOT_PORT));
        ASSERT_TRUE(e2e::add_driver_queue(CARON, CARON_PORT));
    }

    void SetUp() override
    {
        ASSERT_TRUE(front_.reset());
        ASSERT_TRUE(back_.reset());
        ASSERT_TRUE(front_.set("devname", "Front Desk"));
        ASSERT_TRUE(back_.set("devname", "Back Office"));
        ASSERT_TRUE(front_.set("address", "0A0B0C0D0E01"));
        ASSERT_TRUE(back_.set("address", "0A0B0C0D0E02"));
        ASSERT_TRUE(front_.log_clear());
        ASSERT_TRUE(back_.log_clear());
        ASSERT_TRUE(sim_reset());
    }

    // Both queues read in one run, in the order given.
    CliResult read_both()
    {
        return run_cli("get " + quoted(FRONT) + " " + quoted(BACK) + " devname address --json");
    }

    SimPrinter front_{"USB005"};
    SimPrinter back_{"USB006"};
};

TEST_F(CliUsbPrinters, EachQueueReadsThePrinterOnItsPort)
{
    const CliResult r = read_both();
    EXPECT_EQ(r.exit_code, 0u) << r.err;
    const json printers = report_of(r)["printers"];
    ASSERT_EQ(printers.size(), 2u) << r.out;
    EXPECT_EQ(printers[0]["queue"], FRONT);
    EXPECT_EQ(printers[0]["settings"]["devname"], "Front Desk");
    EXPECT_EQ(printers[0]["settings"]["address"], "0A:0B:0C:0D:0E:01");
    EXPECT_EQ(printers[1]["queue"], BACK);
    EXPECT_EQ(printers[1]["settings"]["devname"], "Back Office");
    EXPECT_EQ(printers[1]["settings"]["address"], "0A:0B:0C:0D:0E:02");

    // Each printer was asked the same, and only by its own queue's run.
    const std::string asked = sim_hex_to_printer(front_.log(), SIM_USB);
    EXPECT_EQ(sim_count(front_.log(), "550D80"), 1) << asked;
    EXPECT_EQ(sim_count(front_.log(), "550D84"), 1) << asked;
    EXPECT_EQ(sim_hex_to_printer(back_.log(), SIM_USB), asked);
    EXPECT_EQ(sim_hex_to_printer(sim_log()), "");
}

TEST_F(CliUsbPrinters, ASilentPrinterFailsAloneAndTheOtherIsReadAsEver)
{
    ASSERT_TRUE(front_.fault("silent"));
    const CliResult r = read_both();
    EXPECT_EQ(r.exit_code, 4u) << r.err;
    const json printers = report_of(r)["printers"];
    ASSERT_EQ(printers.size(), 2u) << r.out;
    EXPECT_EQ(printers[0]["exit_code"], 4);
    EXPECT_EQ(printers[1]["exit_code"], 0);
    EXPECT_EQ(printers[1]["settings"]["devname"], "Back Office");
    EXPECT_EQ(printers[1]["settings"]["address"], "0A:0B:0C:0D:0E:02");

    // The silent printer was asked for its status and nothing more; the
    // other got the same read as when both answer.
    const std::vector<WireChunk> silent = front_.log();
    EXPECT_GE(sim_count(silent, "1B6953"), 1);
    EXPECT_EQ(sim_hex_to_printer(silent, SIM_USB).size(), 6u * sim_count(silent, "1B6953"));
    const std::string beside_silent = sim_hex_to_printer(back_.log(), SIM_USB);
    ASSERT_TRUE(front_.clear_faults());
    ASSERT_TRUE(back_.log_clear());
    EXPECT_EQ(read_both().exit_code, 0u);
    EXPECT_EQ(sim_hex_to_printer(back_.log(), SIM_USB), beside_silent);
    EXPECT_EQ(sim_hex_to_printer(sim_log()), "");
}

// While a late printer waits for its replies the other is worked on beside
// it, its calls between the late one's, never two calls in the library at
// once. A reply is late only by its own printer's time: the front one's
// status reply misses the command system's shorter budget, the back one's
// never, however long its calls waited for the front one's. The two queues
// of one printer take their turns one after the other, each printer asked
// as if alone.
TEST_F(CliUsbPrinters, LatePrintersCallsTakeTurnsAndEachIsAskedAsIfAlone)
{
    ASSERT_TRUE(back_.log_clear());
    ASSERT_EQ(run_cli("get " + quoted(BACK) + " --json").exit_code, 0u);
    const std::string back_alone = sim_hex_to_printer(back_.log(), SIM_USB);
    ASSERT_TRUE(back_.log_clear());
    ASSERT_TRUE(front_.fault("delay 1000"));
    ASSERT_TRUE(back_.fault("delay 300"));

    const std::string calls_file = scratch_dir("usb_calls") + "\\calls.txt";
    DeleteFileA(calls_file.c_str());
    const CliResult r
        = run_noting_calls("get " + quoted(FRONT) + " " + quoted(BACK) + " " + quoted(BACK_AGAIN) + " --json", calls_file);
    EXPECT_EQ(r.exit_code, 4u) << r.err;
    const json printers = report_of(r)["printers"];
    ASSERT_EQ(printers.size(), 3u) << r.out;
    EXPECT_EQ(printers[0]["queue"], FRONT);
    EXPECT_EQ(printers[0]["exit_code"], 4);
    EXPECT_EQ(printers[0]["unread"].size(), 1u) << printers[0];
    EXPECT_TRUE(printers[0]["unread"].contains("cmdsys")) << printers[0];
    EXPECT_EQ(printers[0]["settings"]["devname"], "Front Desk");
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(printers[i]["queue"], i == 1 ? BACK : BACK_AGAIN);
        EXPECT_EQ(printers[i]["exit_code"], 0) << printers[i];
        EXPECT_EQ(printers[i]["settings"]["devname"], "Back Office");
    }
    EXPECT_EQ(sim_hex_to_printer(back_.log(), SIM_USB), back_alone + back_alone);

    const std::vector<LibraryCall> calls = library_calls(calls_file);
    ASSERT_FALSE(calls.empty());
    size_t inside = 0, most_inside = 0;
    size_t first_late = calls.size(), last_late = 0;
    for (size_t i = 0; i < calls.size(); ++i) {
        inside = calls[i].enters ? inside + 1 : inside - 1;
        most_inside = std::max(most_inside, inside);
        if (calls[i].port == "USB005") {
            first_late = std::min(first_late, i);
            last_late = i;
        }
    }
    EXPECT_EQ(most_inside, 1u);
    std::set<std::string> between;
    for (size_t i = first_late; i < last_late; ++i)
        between.insert(calls[i].port);
    EXPECT_EQ(between, (std::set<std::string>{"USB005", "USB006"}));
}

// Port names come as UTF-8: two that differ in a letter outside ASCII are
// two ports, whatever an ANSI code page would make of their bytes (here
// the second bytes of U+010A and U+011A, a letter and its capital there).
TEST_F(CliUsbPrinters, PortsApartOutsideAsciiReachTheirOwnPrinters)
{
    const char *const queues[] = {DOT, CARON};
    const char *const names[] = {"Dot Desk", "Caron Desk"};
    SimPrinter dot(DOT_PORT);
    SimPrinter caron(CARON_PORT);
    SimPrinter *const printers[] = {&dot, &caron};
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(printers[i]->reset());
        ASSERT_TRUE(printers[i]->set("devname", names[i]));
    }
    for (const char *jobs : {" --jobs 1", ""}) {
        const CliResult r = run_cli("get " + quoted(DOT) + " " + quoted(CARON) + " devname --json" + jobs);
        EXPECT_EQ(r.exit_code, 0u) << jobs << r.out;
        const json read = report_of(r)["printers"];
        ASSERT_EQ(read.size(), 2u) << r.out;
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(read[i]["queue"], queues[i]);
            EXPECT_EQ(read[i]["settings"]["devname"], names[i]) << jobs;
        }
    }
}

} // namespace
