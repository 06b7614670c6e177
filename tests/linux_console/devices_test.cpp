// vx318cli on Linux by device path, over the simulator's serial
// pseudo-terminal and its printer-class one: what it reads and writes is
// what the printer holds.
#include <gtest/gtest.h>

#include <fstream>

#include "cli_native.h"
#include "tests/simctl/simctl.h"

namespace {

class LinuxCliDevices : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        without_cups();
        ASSERT_TRUE(sim_reset());
        device_ = std::string(GetParam()) == "serial" ? sim_serial_device() : sim_usb_device();
        ASSERT_FALSE(device_.empty());
    }
    std::string device_;
};

TEST_P(LinuxCliDevices, ReadsWhatThePrinterHolds)
{
    ASSERT_TRUE(sim_set("poweroff", 45));
    ASSERT_TRUE(sim_command("SET devname Kasse B\xFCro"));
    const NativeRun r = run_native_cli({"get", device_, "--json"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto &p = r.report["printers"][0];
    EXPECT_EQ(p["queue"], device_);
    EXPECT_EQ(p["settings"]["poweroff"], 45);
    // The printer's byte as the fleet's Windows machines show it.
    EXPECT_EQ(p["settings"]["devname"], "Kasse B\xC3\xBCro");
    EXPECT_EQ(p["settings"]["address"], "00:1B:2C:3D:4E:5F");
}

TEST_P(LinuxCliDevices, ChangesAndCommits)
{
    const NativeRun r = run_native_cli({"set", device_, "autosleep=12", "devname=Kasse 3", "--json"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(sim_get_number("autosleep"), 12);
    EXPECT_EQ(sim_get("devname"), "Kasse 3");
    EXPECT_EQ(sim_get_number("commits"), 2);
    EXPECT_EQ(r.report["printers"][0]["changes"].size(), 2u);
}

TEST_P(LinuxCliDevices, AProfileSavedDiffersAndIsApplied)
{
    const std::string profile = std::string(getenv("VX318_WORK")) + "/" + GetParam() + ".json";
    ASSERT_EQ(run_native_cli({"save", device_, profile}).exit_code, 0);
    ASSERT_TRUE(sim_set("poweroff", 90));
    const NativeRun diff = run_native_cli({"diff", device_, profile, "--json"});
    EXPECT_EQ(diff.exit_code, 1) << diff.err;
    const std::string backups = std::string(getenv("VX318_WORK")) + "/backups-" + GetParam();
    const NativeRun apply = run_native_cli({"apply", profile, device_, "--backup", backups, "--json"});
    ASSERT_EQ(apply.exit_code, 0) << apply.err;
    EXPECT_EQ(sim_get_number("poweroff"), 60);
    // The settings before the change, in a file of their own in the folder made for them.
    const std::string backup = apply.report["printers"][0]["backup"];
    EXPECT_EQ(backup.compare(0, backups.size() + 1, backups + "/"), 0) << backup;
    std::ifstream saved(backup);
    const nlohmann::json before = nlohmann::json::parse(saved, nullptr, false);
    EXPECT_EQ(before["settings"]["poweroff"], 90) << backup;
}

TEST_P(LinuxCliDevices, AProfileOnStandardInputIsDiffedAndApplied)
{
    const std::string profile = R"({"format_version": 1, "settings": {"poweroff": 25, "devname": "Kasse 4"}})";
    const NativeRun diff = run_native_cli_fed({"diff", device_, "-", "--json"}, profile);
    EXPECT_EQ(diff.exit_code, 1) << diff.err;
    EXPECT_EQ(diff.report["printers"][0]["differences"]["poweroff"]["profile"], 25) << diff.out;
    const NativeRun apply = run_native_cli_fed({"apply", "-", device_, "--json"}, profile);
    ASSERT_EQ(apply.exit_code, 0) << apply.err;
    EXPECT_EQ(sim_get_number("poweroff"), 25);
    EXPECT_EQ(sim_get("devname"), "Kasse 4");
}

TEST_P(LinuxCliDevices, AnotherModelIsRefusedUnlessItsCodeIsGiven)
{
    ASSERT_TRUE(sim_set("model", 0x0999));
    const NativeRun other = run_native_cli({"get", device_, "poweroff", "--json"});
    EXPECT_EQ(other.exit_code, 3) << other.err;
    const NativeRun given = run_native_cli({"get", device_, "poweroff", "--model-code", "0x0999", "--json"});
    EXPECT_EQ(given.exit_code, 0) << given.err;
    EXPECT_EQ(given.report["printers"][0]["settings"]["poweroff"], 60);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LinuxCliDevices, ::testing::Values("serial", "usb"));

}  // namespace
