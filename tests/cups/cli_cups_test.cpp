// The Linux console against a real cupsd of the test's own and the
// simulated printer on its serial pseudo-terminal (scripts/native-shard.sh),
// the printer named by its CUPS queue: list, get, set and apply, with the
// queue stopped while a change's bytes reach the printer and as it was
// afterwards, also once a run was killed mid-change.
//
// The console's journal of stopped queues is a folder of the shard's own,
// bound over /var/lib (bind_private_var_lib).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "cupsd_fixture.h"
#include "posix/device_lock.h"
#include "program_run.h"
#include "simctl.h"

namespace {

using nlohmann::json;

PrivateCupsd *cupsd;
std::string journal;

std::string environment_text(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

class ConsoleEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::string var_lib = environment_text("VX318_WORK") + "/var-lib";
        ASSERT_TRUE(bind_private_var_lib(var_lib)) << "a mount namespace of its own needs root";
        journal = var_lib + "/vx318ut/stopped-queues";
        cupsd = new PrivateCupsd;
    }
    void TearDown() override { delete cupsd; }
};

const ::testing::Environment *const environment = ::testing::AddGlobalTestEnvironment(new ConsoleEnvironment);

json report_of(const std::string &output)
{
    return json::parse(output, nullptr, false);
}

class ConsoleByQueue : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cupsd->running());
        ASSERT_TRUE(sim_reset());
        ASSERT_TRUE(cupsd->add_queue("Kasse", "serial:" + serial + "?baud=115200", true));
    }
    void TearDown() override
    {
        cupsd->remove_queue("Kasse");
        cupsd->remove_queue("Raw");
    }
    std::vector<std::string> command(std::vector<std::string> args)
    {
        args.insert(args.begin(), VX318_CLI);
        args.push_back("--json");
        return args;
    }
    // Runs the console to its end: its exit code and its one JSON report.
    int console(const std::vector<std::string> &args, json *report)
    {
        RunningProgram run(command(args));
        int status = run.wait();
        *report = report_of(run.output());
        EXPECT_TRUE(report->is_object()) << run.output() << run.errors();
        return status;
    }
    int autosleep()
    {
        json report;
        EXPECT_EQ(0, console({"get", "Kasse", "autosleep"}, &report)) << report.dump();
        return report["printers"][0]["settings"].value("autosleep", -1);
    }
    // Waits while run runs for the bytes in hex to reach the printer: the
    // queue's state then, "" when they never came.
    std::string state_when_sent(RunningProgram &run, const std::string &hex)
    {
        while (run.running())
            if (sim_count(sim_log(), hex, SIM_SERIAL) > 0) return cupsd->queue_state("Kasse");
        return "";
    }
    bool noted(const std::string &queue) { return std::filesystem::exists(journal + "/" + queue); }

    std::string serial = environment_text("VX318SIM_SERIAL");
    // The device itself, which a name under /dev/ names.
    std::string serial_device()
    {
        std::error_code error;
        return std::filesystem::canonical(serial, error).string();
    }
};

// The set command of the auto sleep time, with its value.
std::string autosleep_set(int value)
{
    const char *digits = "0123456789ABCDEF";
    return std::string("550D06") + digits[value >> 4] + digits[value & 15];
}

TEST_F(ConsoleByQueue, ListShowsTheVx318QueueWithItsDeviceAndNoOther)
{
    ASSERT_TRUE(cupsd->add_queue("Raw", "serial:" + serial, false));
    json report;
    EXPECT_EQ(0, console({"list"}, &report)) << report.dump();
    std::vector<std::string> queues;
    for (const json &printer : report["printers"]) {
        queues.push_back(printer.value("queue", ""));
        if (printer.value("queue", "") == "Kasse") {
            EXPECT_NE(std::string::npos, printer.dump().find(serial)) << printer.dump();
        }
    }
    EXPECT_EQ(std::vector<std::string>{"Kasse"}, queues) << report.dump();
}

TEST_F(ConsoleByQueue, GetReadsThePrinterAndLeavesTheQueueRunning)
{
    ASSERT_TRUE(sim_set("autosleep", 33));
    json report;
    ASSERT_EQ(0, console({"get", "Kasse"}, &report)) << report.dump();
    const json &printer = report["printers"][0];
    EXPECT_EQ("Kasse", printer["queue"]);
    EXPECT_EQ(33, printer["settings"]["autosleep"]);
    EXPECT_EQ(sim_get("devname"), printer["settings"]["devname"]);
    EXPECT_EQ("idle", cupsd->queue_state("Kasse"));
    EXPECT_FALSE(noted("Kasse"));
}

TEST_F(ConsoleByQueue, SetAndApplyStopTheQueueWhileTheirBytesReachThePrinterAndStartItAgain)
{
    RunningProgram set(command({"set", "Kasse", "autosleep=45"}));
    EXPECT_EQ("stopped", state_when_sent(set, autosleep_set(45)));
    EXPECT_EQ(0, set.wait()) << set.output() << set.errors();
    EXPECT_EQ("idle", cupsd->queue_state("Kasse"));
    EXPECT_FALSE(noted("Kasse"));
    EXPECT_EQ(45, sim_get_number("autosleep"));

    std::string profile = environment_text("VX318_WORK") + "/fleet.json";
    std::ofstream(profile) << R"({"format_version": 1, "settings": {"autosleep": 20}})";
    RunningProgram apply(command({"apply", profile, "Kasse"}));
    EXPECT_EQ("stopped", state_when_sent(apply, autosleep_set(20)));
    EXPECT_EQ(0, apply.wait()) << apply.output() << apply.errors();
    json report = report_of(apply.output());
    EXPECT_EQ(std::vector<std::string>{"autosleep"}, report["printers"][0]["changed"].get<std::vector<std::string>>());
    EXPECT_EQ("idle", cupsd->queue_state("Kasse"));
    EXPECT_EQ(20, sim_get_number("autosleep"));
    EXPECT_EQ(20, autosleep());
}

TEST_F(ConsoleByQueue, AQueueStoppedBeforeTheRunStaysStopped)
{
    ASSERT_TRUE(cupsd->stop_queue("Kasse"));
    json report;
    EXPECT_EQ(0, console({"set", "Kasse", "autosleep=50"}, &report)) << report.dump();
    EXPECT_EQ(50, sim_get_number("autosleep"));
    EXPECT_EQ("stopped", cupsd->queue_state("Kasse"));
    EXPECT_FALSE(noted("Kasse"));
}

TEST_F(ConsoleByQueue, AQueueLeftStoppedByARunKilledMidChangeIsStartedByTheNextRun)
{
    long commits = sim_get_number("commits");
    RunningProgram run(command({"set", "Kasse", "autosleep=60"}));
    EXPECT_EQ("stopped", state_when_sent(run, autosleep_set(60)));
    run.kill_now();
    run.wait();
    EXPECT_EQ(commits, sim_get_number("commits"));
    EXPECT_EQ("stopped", cupsd->queue_state("Kasse"));
    EXPECT_TRUE(noted("Kasse"));

    json report;
    EXPECT_EQ(0, console({"get", "Kasse", "autosleep"}, &report)) << report.dump();
    EXPECT_EQ("idle", cupsd->queue_state("Kasse"));
    EXPECT_FALSE(noted("Kasse"));
}

// By its device's path too, the queue that prints to the device is stopped
// while a change's bytes reach the printer, and runs again afterwards.
TEST_F(ConsoleByQueue, ASetByTheDevicePathStopsTheQueueThatPrintsToIt)
{
    RunningProgram set(command({"set", serial_device(), "autosleep=35"}));
    EXPECT_EQ("stopped", state_when_sent(set, autosleep_set(35)));
    EXPECT_EQ(0, set.wait()) << set.output() << set.errors();
    EXPECT_EQ("idle", cupsd->queue_state("Kasse"));
    EXPECT_FALSE(noted("Kasse"));
}

TEST_F(ConsoleByQueue, AServerThatHangsMidChangeEndsTheRunWithItsReasonAndTheNextRunStartsTheQueue)
{
    RunningProgram run(command({"set", "Kasse", "autosleep=41"}));
    ASSERT_EQ("stopped", state_when_sent(run, autosleep_set(41)));
    ASSERT_TRUE(cupsd->hang(true));
    // However long the server stays hung, the run ends by itself, well
    // before this.
    for (int tenths = 0; run.running() && tenths < 1200; ++tenths)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    bool ended = !run.running();
    if (!ended) run.kill_now();
    int status = run.wait();
    ASSERT_TRUE(cupsd->hang(false));
    ASSERT_TRUE(ended) << "the run waited for the hung server without end";
    EXPECT_EQ(4, status) << run.output();
    json report = report_of(run.output());
    EXPECT_NE(std::string::npos, report.value("error", "").find("could not be started again")) << run.output();
    EXPECT_EQ(41, sim_get_number("autosleep"));
    EXPECT_TRUE(noted("Kasse"));

    json next;
    EXPECT_EQ(0, console({"get", "Kasse", "autosleep"}, &next)) << next.dump();
    EXPECT_EQ("idle", cupsd->queue_state("Kasse"));
    EXPECT_FALSE(noted("Kasse"));
}

// A server that answers but will not list its queues may have one on the
// device: a run by path then sends nothing.
TEST_F(ConsoleByQueue, ARunByPathSendsNothingWhenTheServerWillNotListItsQueues)
{
    json report;
    int code;
    {
        PrivateCupsd refusing(CUPSD_REFUSES_LISTING);
        ASSERT_TRUE(refusing.running());
        code = console({"set", serial_device(), "autosleep=35"}, &report);
    }
    cupsd->use();
    EXPECT_EQ(4, code) << report.dump();
    EXPECT_NE(std::string::npos, report.value("error", "").find("cannot be listed")) << report.dump();
    EXPECT_NE(std::string::npos, report.value("error", "").find("nothing was sent")) << report.dump();
    EXPECT_TRUE(sim_hex_to_printer(sim_log()).empty());
}

TEST_F(ConsoleByQueue, AServerThatHangsWhileTheRunWaitsForThePrinterStopsTheRunBeforeAnythingIsSent)
{
    std::unique_ptr<DeviceLock> other_run(new DeviceLock);
    ASSERT_EQ(LOCK_TAKEN, other_run->take(serial, 0));
    RunningProgram run(command({"set", "Kasse", "autosleep=33", "--wait", "120"}));
    while (run.running() && run.errors().find("waiting up to") == std::string::npos)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(cupsd->hang(true));
    other_run.reset();
    int status = run.wait();
    ASSERT_TRUE(cupsd->hang(false));
    EXPECT_EQ(4, status) << run.output();
    EXPECT_NE(std::string::npos, report_of(run.output()).value("error", "").find("nothing was sent")) << run.output();
    EXPECT_EQ(0, sim_count(sim_log(), autosleep_set(33), SIM_SERIAL));
    EXPECT_EQ("idle", cupsd->queue_state("Kasse"));
}

// Root's run, where the server's policy lets no one stop a queue: nothing is
// sent, no note or stopped queue stays, and the reason names the policy,
// not an account that root already is.
TEST_F(ConsoleByQueue, AServerThatRefusesToStopTheQueueGetsNothingSent)
{
    PrivateCupsd refusing(CUPSD_REFUSES_STOPS);
    ASSERT_TRUE(refusing.running());
    ASSERT_TRUE(refusing.add_queue("Kasse", "serial:" + serial + "?baud=115200", true));
    json report;
    int status = console({"set", "Kasse", "autosleep=12"}, &report);
    std::string state = refusing.queue_state("Kasse");
    cupsd->use();
    EXPECT_EQ(4, status) << report.dump();
    const std::string error = report.value("error", "");
    EXPECT_NE(std::string::npos, error.find("nothing was sent")) << error;
    EXPECT_NE(std::string::npos, error.find("cupsd.conf")) << error;
    EXPECT_EQ(std::string::npos, error.find("run as root")) << error;
    EXPECT_EQ(0, sim_count(sim_log(), autosleep_set(12), SIM_SERIAL));
    EXPECT_EQ("idle", state);
    EXPECT_FALSE(noted("Kasse"));
}

}  // namespace
