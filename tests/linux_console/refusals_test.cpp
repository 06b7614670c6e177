// Bad input on Linux: each a clear error with its exit code, nothing sent
// to the printer, nothing left locked.
#include <gtest/gtest.h>

#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <thread>

#include "cli_native.h"
#include "posix/device_lock.h"
#include "tests/cups/program_run.h"
#include "tests/simctl/simctl.h"

namespace {

class LinuxCliRefused : public ::testing::Test {
protected:
    void SetUp() override
    {
        without_cups();
        ASSERT_TRUE(sim_reset());
    }
    static bool nothing_sent() { return sim_hex_to_printer(sim_log()).empty(); }
};

TEST_F(LinuxCliRefused, WhatIsNoPrinterDevice)
{
    const struct {
        std::string target;
        int code;
        const char *says;
    } CASES[] = {
        {"/dev/null", 3, "/dev/null is not a serial device"},
        {"/dev/vx318-nothing", 3, "/dev/vx318-nothing: no such file or directory"},
        {"usb:/etc/hostname", 3, "/etc/hostname is not a printer device"},
        {"Kasse", 4, "no CUPS server answers"},
    };
    for (const auto &c : CASES) {
        const NativeRun r = run_native_cli({"set", c.target, "poweroff=30", "--json"});
        EXPECT_EQ(r.exit_code, c.code) << c.target << ": " << r.err;
        ASSERT_TRUE(r.report.is_object()) << c.target << ": " << r.out;
        EXPECT_NE(r.report["error"].get<std::string>().find(c.says), std::string::npos)
            << c.target << ": " << r.report["error"];
        EXPECT_EQ(r.report["printers"][0]["exit_code"], c.code) << c.target;
    }
    EXPECT_TRUE(nothing_sent());
}

TEST_F(LinuxCliRefused, AModelCodeThatCannotBeIsAUsageError)
{
    for (const char *code : {"0x10000", "12ab", "", "0x"}) {
        const NativeRun r = run_native_cli({"get", sim_serial_device(), "--model-code", code, "--json"});
        EXPECT_EQ(r.exit_code, 2) << code;
        EXPECT_TRUE(r.report.is_object()) << code;
    }
    EXPECT_TRUE(nothing_sent());
}

// A terminal that is no printer, as a mistyped /dev/pts/N or a serial
// console would be: the run fails, and the terminal keeps its echo, its
// lines and its speed.
TEST_F(LinuxCliRefused, ATerminalThatIsNoPrinterKeepsItsLine)
{
    int master = -1, slave = -1;
    char name[PATH_MAX];
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    termios before;
    ASSERT_EQ(tcgetattr(slave, &before), 0);
    ASSERT_NE(before.c_lflag & ECHO, 0U);
    const NativeRun r = run_native_cli({"get", name, "poweroff", "--wait", "0", "--json"});
    EXPECT_EQ(r.exit_code, 4) << r.err;
    EXPECT_TRUE(r.report.is_object()) << r.out;
    termios after;
    ASSERT_EQ(tcgetattr(slave, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
    close(slave);
    close(master);
    EXPECT_TRUE(nothing_sent());
}

// A file's name with a terminal's control sequence in it reaches the
// terminal escaped, and the report whole.
TEST_F(LinuxCliRefused, AFileNameReachesTheTerminalWithoutItsControls)
{
    const std::string file = "/vx318-nothing/a\x1b[2Jb.json";
    const NativeRun r = run_native_cli({"save", sim_serial_device(), file, "--json"});
    EXPECT_EQ(r.exit_code, 2) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("/vx318-nothing/a\\x1b[2Jb.json cannot be written"), std::string::npos) << r.err;
    ASSERT_TRUE(r.report.is_object()) << r.out;
    EXPECT_NE(r.report["error"].get<std::string>().find(file), std::string::npos) << r.report["error"];
    EXPECT_TRUE(nothing_sent());
}

// The simulator's terminal is root's alone, as a serial device is the
// dialout group's: the error says what to do.
TEST_F(LinuxCliRefused, ADeviceThatMayNotBeOpenedSaysWhy)
{
    if (getuid() != 0)
        GTEST_SKIP() << "another account's run needs root to start";
    const std::string device = sim_serial_device();
    const NativeRun r = run_native_cli_as_nobody({"get", device, "poweroff", "--json"});
    EXPECT_EQ(r.exit_code, 4) << r.err;
    EXPECT_EQ(r.report["error"], device + ": permission denied; add yourself to the dialout group");
    EXPECT_TRUE(nothing_sent());
}

// Standard input is empty: there is no PIN code to send.
TEST_F(LinuxCliRefused, APinCodeThatIsNotThereIsRefused)
{
    const NativeRun r = run_native_cli({"set", sim_serial_device(), "pin=on", "--json"});
    EXPECT_EQ(r.exit_code, 2) << r.err;
    EXPECT_TRUE(r.report.is_object()) << r.out;
    EXPECT_TRUE(nothing_sent());
}

TEST_F(LinuxCliRefused, AProfileOnStandardInputIsCheckedAsAFileIs)
{
    struct Case {
        std::string input;
        const char *error;
    };
    const std::string settings = R"({"format_version": 1, "settings": {"poweroff": 25}})";
    const Case cases[] = {
        {settings + std::string(64 * 1024, ' '), "standard input is larger than 64 KB"},
        {"{", "standard input: line 1, column 2: not valid JSON"},
        {R"({"format_version": 1, "settings": {"poweroff": 300}})",
         "standard input: settings.poweroff: 300 is not a whole number from 0 to 255"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(sim_log_clear());
        const NativeRun r = run_native_cli_fed({"apply", "-", sim_serial_device(), "--json"}, c.input);
        EXPECT_EQ(r.exit_code, 2) << c.error << ": " << r.err;
        EXPECT_EQ(r.report["error"], c.error) << r.out;
        EXPECT_TRUE(nothing_sent()) << c.error;
    }
    // At the limit it is taken, as a file of that size is.
    const std::string whole = settings + std::string(64 * 1024 - settings.size(), ' ');
    const NativeRun r = run_native_cli_fed({"diff", sim_serial_device(), "-", "--json"}, whole);
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_EQ(r.report["printers"][0]["differences"]["poweroff"]["profile"], 25) << r.out;
}

// A process of the account nobody holds the device's lock until told to
// let go.
class OtherUsersLock {
public:
    explicit OtherUsersLock(const std::string &device)
    {
        int ready[2];
        if (pipe(ready) != 0 || pipe(go_) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(go_[1]);
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(2);
            DeviceLock lock;
            const char taken = lock.take(device, 0) == LOCK_TAKEN ? 'y' : 'n';
            if (write(ready[1], &taken, 1) != 1)
                _exit(3);
            char c;
            while (read(go_[0], &c, 1) > 0) {
            }
            _exit(0);
        }
        close(ready[1]);
        close(go_[0]);
        char taken = 'n';
        held_ = read(ready[0], &taken, 1) == 1 && taken == 'y';
        close(ready[0]);
    }
    ~OtherUsersLock()
    {
        close(go_[1]);
        if (pid_ > 0)
            waitpid(pid_, nullptr, 0);
    }
    bool held() const { return held_; }

private:
    int go_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool held_ = false;
};

TEST_F(LinuxCliRefused, ALockOfAnotherUserIsNotBusy)
{
    if (getuid() != 0)
        GTEST_SKIP() << "another account's process needs root to start";
    const std::string device = sim_serial_device();
    {
        const OtherUsersLock other(device);
        ASSERT_TRUE(other.held());
        const NativeRun r = run_native_cli({"get", device, "poweroff", "--wait", "0", "--json"});
        EXPECT_EQ(r.exit_code, 5) << r.err;
        EXPECT_NE(r.report["error"].get<std::string>().find("is held by another user"), std::string::npos)
            << r.report["error"];
        EXPECT_TRUE(nothing_sent());
    }
    const NativeRun after = run_native_cli({"get", device, "poweroff", "--json"});
    EXPECT_EQ(after.exit_code, 0) << after.err;
}

// A printer of the test's own, whose device goes away in the middle of a
// change.
TEST_F(LinuxCliRefused, ADeviceThatVanishesMidChange)
{
    const std::string work = getenv("VX318_WORK");
    RunningProgram sim({VX318_SIM_PROGRAM, "--control", "127.0.0.1:0", "--link", work + "/own",
                        "--ready-file", work + "/own.ready", "--fault", "late poweroff 3000"});
    for (int i = 0; i < 100 && !std::ifstream(work + "/own.ready").good(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    char path[PATH_MAX];
    ASSERT_TRUE(realpath((work + "/own").c_str(), path));
    const std::string device = path;
    RunningProgram cli({VX318_CLI, "set", device, "poweroff=30", "--json"});
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    sim.kill_now();
    const int code = cli.wait();
    EXPECT_EQ(code, 4) << cli.errors();
    const nlohmann::json report = nlohmann::json::parse(cli.output(), nullptr, false);
    ASSERT_TRUE(report.is_object()) << cli.output();
    EXPECT_EQ(report["printers"][0]["exit_code"], 4);
    EXPECT_NE(report["error"].get<std::string>().find("input/output error"), std::string::npos) << report["error"];
    // Its lock went with the run.
    DeviceLock lock;
    EXPECT_NE(lock.take(device, 0), LOCK_BUSY);
}

}  // namespace
