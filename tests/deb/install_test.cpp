// The packaged program where the package put it (VX318_DEB_PROGRAM): it
// runs there with no file of the build beside it, tells its version, and
// lists the VX-318 queues of a CUPS server with the device each prints on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/cups/cupsd_fixture.h"
#include "tests/cups/program_run.h"

namespace {

std::string from_environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

// The program's JSON report of args, and its exit status in *status.
nlohmann::json report_of(std::vector<std::string> args, int *status)
{
    args.insert(args.begin(), from_environment("VX318_DEB_PROGRAM"));
    args.push_back("--json");
    RunningProgram run(args);
    *status = run.wait();
    return nlohmann::json::parse(run.output(), nullptr, false);
}

TEST(InstalledPackage, TellsItsVersion)
{
    int status = -1;
    const nlohmann::json report = report_of({"--version"}, &status);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(report.is_object()) << report;
    EXPECT_EQ(report.value("version", ""), from_environment("VX318_DEB_VERSION"));
}

TEST(InstalledPackage, ListsTheVx318QueuesWithTheirDevices)
{
    PrivateCupsd cupsd;
    ASSERT_TRUE(cupsd.running());
    ASSERT_TRUE(cupsd.add_queue("Counter", "serial:/dev/ttyS0?baud=115200", true));
    ASSERT_TRUE(cupsd.add_queue("Office", "serial:/dev/ttyS1?baud=115200", false));

    int status = -1;
    const nlohmann::json report = report_of({"list"}, &status);
    EXPECT_EQ(status, 0) << report;
    ASSERT_TRUE(report.is_object() && report["printers"].is_array()) << report;
    ASSERT_EQ(report["printers"].size(), 1u) << report;
    EXPECT_EQ(report["printers"][0].value("queue", ""), "Counter");
    EXPECT_EQ(report["printers"][0].value("port", ""), "/dev/ttyS0");
    EXPECT_EQ(report["printers"][0].value("kind", ""), "serial");
}

}  // namespace
