// vx318cli on several USB printers at once: each queue's port reaches its
// own printer, and one that says nothing costs the others nothing.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "tests/app/e2e_support.h"
#include "tests/console/cli_run.h"
#include "tests/simctl/simctl.h"

using nlohmann::json;

namespace {

const char FRONT[] = "Fleet Front";
const char BACK[] = "Fleet Back";

class CliUsbPrinters : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(e2e::add_driver_queue(FRONT, "USB005"));
        ASSERT_TRUE(e2e::add_driver_queue(BACK, "USB006"));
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

} // namespace
