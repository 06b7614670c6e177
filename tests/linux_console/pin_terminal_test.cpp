// pin=on at a terminal: the code is asked for twice and never echoed, and
// the printer gets it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "cli_native.h"
#include "tests/simctl/simctl.h"

namespace {

// The run's limit on core files, as its /proc/PID/limits line gives it.
std::string core_file_limit(pid_t pid)
{
    std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
    std::string line;
    while (std::getline(limits, line)) {
        if (line.compare(0, 20, "Max core file size  ") == 0)
            return line;
    }
    return std::string();
}

// What the terminal shows until it shows wanted, or SECONDS pass.
bool shown_until(int terminal, const std::string &wanted, std::string *shown, int seconds)
{
    for (int waited = 0; waited < seconds * 10 && shown->find(wanted) == std::string::npos; ++waited) {
        struct pollfd p = {terminal, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char buffer[256];
        const ssize_t got = read(terminal, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        shown->append(buffer, static_cast<size_t>(got));
    }
    return shown->find(wanted) != std::string::npos;
}

TEST(LinuxCliPinTerminal, TheCodeIsAskedTwiceAndNeverShown)
{
    without_cups();
    ASSERT_TRUE(sim_reset());
    ASSERT_TRUE(sim_set("pinstate", 1));
    const std::string device = sim_serial_device();
    const std::string report = std::string(getenv("VX318_WORK")) + "/pin-report.json";
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The terminal is standard input and the run's own; its report goes to a file.
        const int out = open(report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        execl(VX318_CLI, VX318_CLI, "set", device.c_str(), "pin=on", "--json", "--quiet", static_cast<char *>(nullptr));
        _exit(127);
    }
    std::string shown;
    EXPECT_TRUE(shown_until(terminal, "PIN code: ", &shown, 10)) << shown;
    ASSERT_EQ(write(terminal, "Qz93\n", 5), 5);
    EXPECT_TRUE(shown_until(terminal, "PIN code again: ", &shown, 10)) << shown;
    // It holds the code now: a crash leaves no core file with it.
    EXPECT_EQ(core_file_limit(pid), "Max core file size        0                    0                    bytes     ");
    ASSERT_EQ(write(terminal, "Qz93\n", 5), 5);
    shown_until(terminal, "\x04never", &shown, 3);
    int status = 0;
    waitpid(pid, &status, 0);
    close(terminal);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
    EXPECT_EQ(shown.find("Qz93"), std::string::npos) << shown;
    EXPECT_EQ(sim_get("pincode"), "Qz93");
    EXPECT_EQ(sim_get_number("pinstate"), 0);
    std::ifstream file(report);
    std::stringstream json;
    json << file.rdbuf();
    EXPECT_EQ(json.str().find("Qz93"), std::string::npos);
}

}  // namespace
