// vx318cli on Linux by CUPS queue, against a cupsd of the test's own: the
// VX-318's queues listed with their devices, read by name, and the queues
// it must not take refused before anything is sent.
#include <gtest/gtest.h>

#include <stdlib.h>

#include "cli_native.h"
#include "tests/cups/cupsd_fixture.h"
#include "tests/simctl/simctl.h"

namespace {

class LinuxCliQueues : public ::testing::Test {
protected:
    static void SetUpTestSuite() { cupsd_ = new PrivateCupsd; }
    static void TearDownTestSuite()
    {
        delete cupsd_;
        cupsd_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(cupsd_->running());
        setenv("CUPS_SERVER", cupsd_->server().c_str(), 1);
        ASSERT_TRUE(sim_reset());
    }
    static std::string serial_uri() { return "serial:" + sim_serial_device() + "?baud=115200"; }
    static PrivateCupsd *cupsd_;
};

PrivateCupsd *LinuxCliQueues::cupsd_ = nullptr;

TEST_F(LinuxCliQueues, ListsTheVx318QueuesWithTheirDevices)
{
    ASSERT_TRUE(cupsd_->add_queue("Kasse1", serial_uri(), true));
    ASSERT_TRUE(cupsd_->add_queue("Office", serial_uri(), false));
    const NativeRun r = run_native_cli({"list", "--json"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_EQ(r.report["printers"].size(), 1u) << r.out;
    EXPECT_EQ(r.report["printers"][0]["queue"], "Kasse1");
    EXPECT_EQ(r.report["printers"][0]["port"], sim_serial_device());
    EXPECT_EQ(r.report["printers"][0]["kind"], "serial");
    cupsd_->remove_queue("Kasse1");
    cupsd_->remove_queue("Office");
}

TEST_F(LinuxCliQueues, ReadsByQueueNameAndLeavesTheQueueAsItWas)
{
    ASSERT_TRUE(cupsd_->add_queue("Kasse2", serial_uri(), true));
    ASSERT_TRUE(sim_set("poweroff", 45));
    const NativeRun r = run_native_cli({"get", "Kasse2", "poweroff", "--json"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.report["printers"][0]["settings"]["poweroff"], 45);
    EXPECT_EQ(cupsd_->queue_state("Kasse2"), "idle");
    cupsd_->remove_queue("Kasse2");
}

TEST_F(LinuxCliQueues, QueuesItMustNotTakeAreRefusedBeforeAnythingIsSent)
{
    ASSERT_TRUE(cupsd_->add_queue("RawOne", serial_uri(), false));
    ASSERT_TRUE(cupsd_->add_queue("OnSocket", "socket://127.0.0.1:9100", true));
    const struct {
        const char *queue;
        int code;
        const char *says;
    } CASES[] = {
        {"RawOne", 3, "is not a Quillon VX-318 queue"},
        {"OnSocket", 3, "neither a serial: nor a usb: device"},
        {"NoSuchQueue", 3, "no CUPS queue is named"},
    };
    for (const auto &c : CASES) {
        const NativeRun r = run_native_cli({"set", c.queue, "poweroff=30", "--json"});
        EXPECT_EQ(r.exit_code, c.code) << c.queue << ": " << r.err;
        ASSERT_TRUE(r.report.is_object()) << c.queue;
        EXPECT_NE(r.report["error"].get<std::string>().find(c.says), std::string::npos)
            << c.queue << ": " << r.report["error"];
    }
    EXPECT_TRUE(sim_hex_to_printer(sim_log()).empty());
    EXPECT_EQ(cupsd_->queue_state("RawOne"), "idle");
    cupsd_->remove_queue("RawOne");
    cupsd_->remove_queue("OnSocket");
}

}  // namespace
