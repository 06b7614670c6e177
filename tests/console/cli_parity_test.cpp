// The Windows console gives the exit codes and JSON keys of the table the
// Linux console is held to (parity_cases.json): one report shape for the
// fleet's tools, whichever platform runs them.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/console/cli_run.h"
#include "tests/console/report_keys.h"
#include "tests/settings/page_e2e.h"
#include "tests/simctl/simctl.h"

using namespace page_e2e;

namespace {

TEST(CliParity, ExitCodesAndKeysAreTheLinuxConsoles)
{
    std::ifstream file(VX318_PARITY_CASES);
    const nlohmann::json table = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(table.is_object());
    for (const auto &c : table["cases"]) {
        store_known_values();
        if (c.contains("sim")) {
            for (auto it = c["sim"].begin(); it != c["sim"].end(); ++it)
                ASSERT_TRUE(sim_set(it.key(), it.value().get<long>()));
        }
        std::string args;
        for (const auto &a : c["args"]) {
            const std::string word = a.get<std::string>();
            args += (args.empty() ? "" : " ")
                    + (word == "PRINTER" ? quoted(QUEUE_COM) : word == "MISSING" ? quoted("No such queue") : word);
        }
        const CliResult r = run_cli(args);
        const nlohmann::json report = nlohmann::json::parse(r.out, nullptr, false);
        EXPECT_EQ(r.exit_code, c["exit_code"].get<unsigned long>()) << args << ": " << r.err;
        EXPECT_EQ(report_keys(report.is_discarded() ? nlohmann::json() : report),
                  c["keys"].get<std::vector<std::string>>())
            << args;
    }
}

}  // namespace
