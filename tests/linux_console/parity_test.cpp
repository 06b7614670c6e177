// The Linux console gives the exit codes and JSON keys of the Windows one
// for the same cases: both are held to one table
// (tests/console/parity_cases.json), which the Windows console's tests
// check under Wine.
#include <gtest/gtest.h>

#include <fstream>

#include "cli_native.h"
#include "tests/console/report_keys.h"
#include "tests/simctl/simctl.h"

namespace {

TEST(LinuxCliParity, ExitCodesAndKeysAreTheWindowsConsoles)
{
    without_cups();
    std::ifstream file(VX318_PARITY_CASES);
    const nlohmann::json table = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(table.is_object());
    for (const auto &c : table["cases"]) {
        ASSERT_TRUE(sim_reset());
        if (c.contains("sim")) {
            for (auto it = c["sim"].begin(); it != c["sim"].end(); ++it)
                ASSERT_TRUE(sim_set(it.key(), it.value().get<long>()));
        }
        std::vector<std::string> args;
        for (const auto &a : c["args"]) {
            const std::string word = a.get<std::string>();
            args.push_back(word == "PRINTER" ? sim_serial_device() : word == "MISSING" ? "/dev/vx318-none" : word);
        }
        const NativeRun r = run_native_cli(args);
        EXPECT_EQ(r.exit_code, c["exit_code"].get<int>()) << c["args"] << ": " << r.err;
        EXPECT_EQ(report_keys(r.report), c["keys"].get<std::vector<std::string>>()) << c["args"];
    }
}

}  // namespace
