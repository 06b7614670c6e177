// vx318cli on Linux by CUPS queue, against a cupsd of the test's own: the
// VX-318's queues listed with their devices, read by name, and the queues
// it must not take refused before anything is sent.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include "cli_native.h"
#include "tests/cups/cupsd_fixture.h"
#include "tests/cups/sysfs_tree.h"
#include "tests/simctl/simctl.h"

namespace {

class LinuxCliQueues : public ::testing::Test {
protected:
    // The console's notes of the queues it stops stay off the machine.
    static void SetUpTestSuite()
    {
        var_lib_bound_ = bind_private_var_lib(std::string(getenv("VX318_WORK")) + "/var-lib");
        cupsd_ = new PrivateCupsd;
    }
    static void TearDownTestSuite()
    {
        delete cupsd_;
        cupsd_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(var_lib_bound_) << "a mount namespace of its own needs root";
        ASSERT_TRUE(cupsd_->running());
        setenv("CUPS_SERVER", cupsd_->server().c_str(), 1);
        ASSERT_TRUE(sim_reset());
    }
    static std::string serial_uri() { return "serial:" + sim_serial_device() + "?baud=115200"; }
    static PrivateCupsd *cupsd_;
    static bool var_lib_bound_;
};

PrivateCupsd *LinuxCliQueues::cupsd_ = nullptr;
bool LinuxCliQueues::var_lib_bound_ = false;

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

TEST_F(LinuxCliQueues, TakesTheInventoryOfItsQueuesAndChoosesOneByAddress)
{
    SimPrinter second("USB007");
    ASSERT_TRUE(second.reset());
    ASSERT_TRUE(second.set("address", "0A0B0C0D0E07"));
    ASSERT_TRUE(cupsd_->add_queue("Kasse4", serial_uri(), true));
    ASSERT_TRUE(cupsd_->add_queue("Kasse5", "serial:" + second.pty() + "?baud=115200", true));
    const NativeRun inventory = run_native_cli({"inventory", "--all", "--json"});
    ASSERT_EQ(inventory.exit_code, 0) << inventory.err;
    ASSERT_EQ(inventory.report["printers"].size(), 2u) << inventory.out;
    for (const auto &p : inventory.report["printers"]) {
        const bool first = p["queue"] == "Kasse4";
        EXPECT_EQ(p["port"], first ? sim_serial_device() : second.pty()) << p;
        EXPECT_EQ(p["address"], first ? "00:1B:2C:3D:4E:5F" : "0A:0B:0C:0D:0E:07") << p;
        EXPECT_EQ(p["port_kind"], "serial");
    }
    const NativeRun chosen = run_native_cli({"get", "--all", "poweroff", "--address", "0A:0B:0C:0D:0E:07", "--json"});
    ASSERT_EQ(chosen.exit_code, 0) << chosen.err;
    ASSERT_EQ(chosen.report["printers"].size(), 1u) << chosen.out;
    EXPECT_EQ(chosen.report["printers"][0]["queue"], "Kasse5");
    EXPECT_EQ(cupsd_->queue_state("Kasse4"), "idle");
    EXPECT_EQ(cupsd_->queue_state("Kasse5"), "idle");
    cupsd_->remove_queue("Kasse4");
    cupsd_->remove_queue("Kasse5");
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

// The printer-class devices the kernel shows, from a tree of the test's own
// over the system's (in this test's mount namespace): a VX-318 that a queue
// uses is listed once, by its queue; one that none uses, or only a queue of
// another make and model, by its path; another make not at all.
TEST_F(LinuxCliQueues, ListsThePrinterClassDevicesThatNoQueueUses)
{
    SysfsTree tree;
    tree.add("lp0", "MFG:Quillon;MDL:VX-318;SN:Q0;");
    tree.add("lp1", "MFG:Quillon;MDL:VX-318;SN:Q1;");
    tree.add("lp2", "MFG:Other;MDL:Label 2;SN:Z9;");
    ASSERT_EQ(mount((tree.root() + "/class").c_str(), "/sys/class", nullptr, MS_BIND, nullptr), 0);
    ASSERT_TRUE(cupsd_->add_queue("UsbKasse", "usb://Quillon/VX-318?serial=Q1", true));
    ASSERT_TRUE(cupsd_->add_queue("UsbRaw", "usb://Quillon/VX-318?serial=Q0", false));
    const NativeRun r = run_native_cli({"list", "--json"});
    umount2("/sys/class", MNT_DETACH);
    cupsd_->remove_queue("UsbKasse");
    cupsd_->remove_queue("UsbRaw");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const nlohmann::json expected = nlohmann::json::parse(R"([
        {"queue": "UsbKasse", "port": "/dev/usb/lp1", "kind": "usb", "exit_code": 0, "error": null},
        {"queue": "/dev/usb/lp0", "port": "/dev/usb/lp0", "kind": "usb", "exit_code": 0, "error": null}])");
    EXPECT_EQ(r.report["printers"], expected) << r.out;
}

// Only root may write the notes of stopped queues: another account's run on
// a queue's printer, though CUPS would let it stop the queue and the device
// would open, stops nothing, sends nothing and says who may.
TEST_F(LinuxCliQueues, AnotherAccountsRunOnAQueueSaysThatRootChangesIt)
{
    if (getuid() != 0)
        GTEST_SKIP() << "another account's run needs root to start";
    ASSERT_TRUE(cupsd_->add_queue("Kasse4", serial_uri(), true));
    const std::string device = sim_serial_device();
    struct stat before;
    ASSERT_EQ(stat(device.c_str(), &before), 0);
    ASSERT_EQ(chmod(device.c_str(), 0666), 0);
    const NativeRun r = run_native_cli_as_nobody({"set", "Kasse4", "poweroff=30", "--json"});
    chmod(device.c_str(), before.st_mode & 07777);
    EXPECT_EQ(r.exit_code, 4) << r.err;
    ASSERT_TRUE(r.report.is_object()) << r.out;
    EXPECT_NE(r.report["error"].get<std::string>().find("(permission denied); a printer that a CUPS queue uses is "
                                                        "changed as root"),
              std::string::npos)
        << r.report["error"];
    EXPECT_TRUE(sim_hex_to_printer(sim_log()).empty());
    EXPECT_EQ(cupsd_->queue_state("Kasse4"), "idle");
    cupsd_->remove_queue("Kasse4");
}

// A run ended from outside in the middle of a change writes its report and
// starts again the queue it stopped.
TEST_F(LinuxCliQueues, ARunEndedMidChangeStartsItsQueueAgain)
{
    ASSERT_TRUE(cupsd_->add_queue("Kasse3", serial_uri(), true));
    ASSERT_TRUE(sim_fault("late poweroff 4000"));
    const NativeRun r = run_native_cli_ended({"set", "Kasse3", "poweroff=30", "--json"}, 1);
    EXPECT_EQ(r.exit_code, 4) << r.err;
    EXPECT_EQ(r.report["error"], "interrupted: a request to end (SIGTERM)");
    EXPECT_EQ(cupsd_->queue_state("Kasse3"), "idle");
    cupsd_->remove_queue("Kasse3");
}

// The same for a run over two queues at once: each worker's stopped queue
// is started again.
TEST_F(LinuxCliQueues, ARunEndedWhileTwoQueuesAreStoppedStartsBothAgain)
{
    SimPrinter second("USB002");
    ASSERT_FALSE(second.pty().empty());
    ASSERT_TRUE(second.reset());
    ASSERT_TRUE(cupsd_->add_queue("Kasse4", serial_uri(), true));
    ASSERT_TRUE(cupsd_->add_queue("Kasse5", "serial:" + second.pty() + "?baud=115200", true));
    ASSERT_TRUE(sim_fault("late poweroff 4000"));
    ASSERT_TRUE(second.fault("late poweroff 4000"));
    const NativeRun r = run_native_cli_ended({"get", "Kasse4", "Kasse5", "poweroff", "--json"}, 1);
    EXPECT_EQ(r.exit_code, 4) << r.err;
    EXPECT_EQ(r.report["error"], "interrupted: a request to end (SIGTERM)");
    EXPECT_EQ(cupsd_->queue_state("Kasse4"), "idle");
    EXPECT_EQ(cupsd_->queue_state("Kasse5"), "idle");
    // Both were held stopped at the end: the second printer was asked
    // while the first one's reply was still late.
    EXPECT_FALSE(second.log().empty());
    cupsd_->remove_queue("Kasse4");
    cupsd_->remove_queue("Kasse5");
}

}  // namespace
