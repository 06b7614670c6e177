// The session's operations over DevicePrinter against the simulated
// printer, natively: its serial side as a serial device, its USB side's
// pseudo-terminal as a USB printer-class device, with the wire checked.
// scripts/native-shard.sh starts the simulator and names its two sides.
#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "posix/device_printer.h"
#include "simctl.h"

namespace {

class QuietView : public SessionView {
public:
    std::vector<int> percents;
    void progress(int percent) override { percents.push_back(percent); }
    bool go_on_with_old_firmware() override { return true; }
    void told(SettingId, FillPhase, const SettingValue &) override {}
};

std::string env_path(const char *name)
{
    const char *value = std::getenv(name);
    return value != nullptr ? value : "";
}

struct Side {
    const char *name;
    const char *env;
    DeviceKind kind;
    SimTransport transport;
    Failure unanswered_read;  // a read through the port library makes its own status request
};

void PrintTo(const Side &side, std::ostream *out)
{
    *out << side.name;
}

const Side SIDES[] = {
    {"serial", "VX318SIM_SERIAL", DEVICE_SERIAL, SIM_SERIAL, FAILURE_STATUS},
    {"usb", "VX318SIM_USB_PTY", DEVICE_USB_CLASS, SIM_USB, FAILURE_READ},
};

class DevicePrinterSide : public ::testing::TestWithParam<Side> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim_reset());
        path_ = env_path(GetParam().env);
        ASSERT_FALSE(path_.empty()) << "run under scripts/native-shard.sh";
    }
    Target target(std::uint32_t model_code = VX318_MODEL_CODE) const
    {
        return device_target(GetParam().kind, model_code);
    }
    std::string to_printer() const { return sim_hex_to_printer(sim_log(), GetParam().transport); }

    std::string path_;
};

TEST_P(DevicePrinterSide, ReadsASettingAfterTheStatusRequest)
{
    ASSERT_TRUE(sim_set("autosleep", 17));
    DevicePrinter printer(path_);
    const ReadResult r = read_setting(printer, target(), SETTING_AUTOSLEEP);
    EXPECT_EQ(r.result.failure, FAILURE_NONE);
    ASSERT_TRUE(r.value.known);
    EXPECT_EQ(r.value.number, 17u);
    const std::string wire = to_printer();
    EXPECT_EQ(wire.rfind("1B6953", 0), 0u) << wire;
    EXPECT_NE(wire.find("550D86"), std::string::npos) << wire;
}

TEST_P(DevicePrinterSide, ChangesASettingWithItsReadBackAndCommit)
{
    DevicePrinter printer(path_);
    QuietView view;
    ChangeRequest request(SETTING_AUTOSLEEP);
    request.number = 45;
    const ChangeResult r = send_change(printer, target(), request, view);
    EXPECT_EQ(r.result.failure, FAILURE_NONE);
    EXPECT_TRUE(r.current.known);
    EXPECT_EQ(sim_get_number("autosleep"), 45);
    EXPECT_EQ(sim_get_number("commits"), 1);
    const std::vector<WireChunk> log = sim_log();
    const SimTransport t = GetParam().transport;
    EXPECT_EQ(sim_count(log, "550D062D", t), 1);
    // The set, its read-back and the commit in that order; on a fast line
    // they may share a millisecond of the log's clock, so the order is the
    // wire's.
    const std::string wire = sim_hex_to_printer(log, t);
    const size_t set = wire.find("550D062D");
    const size_t read_back = wire.find("550D86", set);
    ASSERT_NE(set, std::string::npos) << wire;
    ASSERT_NE(read_back, std::string::npos) << wire;
    EXPECT_NE(wire.find("550D03", read_back), std::string::npos) << wire;
    ASSERT_GE(view.percents.size(), 2u);
    EXPECT_EQ(view.percents.back(), 100);
    // A serial device tells its open and its line's settings read.
    if (GetParam().kind == DEVICE_SERIAL) {
        EXPECT_EQ(view.percents[0], 10);
        EXPECT_EQ(view.percents[1], 20);
    }
}

// Every setting in one go: over a serial device through one connection,
// checked once.
TEST_P(DevicePrinterSide, ReadsEverySetting)
{
    ASSERT_TRUE(sim_set("poweroff", 45));
    ASSERT_TRUE(sim_set("autosleep", 17));
    ASSERT_TRUE(sim_set("devname", "Till 4"));
    DevicePrinter printer(path_);
    QuietView view;
    const FillResult r = read_every_setting(printer, target(), view);
    EXPECT_EQ(r.settings_read, static_cast<int>(SETTING_COUNT));
    EXPECT_EQ(r.values[SETTING_POWEROFF].number, 45u);
    EXPECT_EQ(r.values[SETTING_AUTOSLEEP].number, 17u);
    EXPECT_STREQ(r.values[SETTING_DEVNAME].text, "Till 4");
    EXPECT_STREQ(r.values[SETTING_ADDRESS].text, "00:1B:2C:3D:4E:5F");
    if (GetParam().kind == DEVICE_SERIAL) {
        EXPECT_EQ(sim_count(sim_log(), "1B6953", SIM_SERIAL), 1);
    }
}

TEST_P(DevicePrinterSide, RefusesAnotherModelAndSendsNoChange)
{
    ASSERT_TRUE(sim_set("model", 0x0319));
    DevicePrinter printer(path_);
    QuietView view;
    ChangeRequest request(SETTING_AUTOSLEEP);
    request.number = 45;
    const ChangeResult r = send_change(printer, target(), request, view);
    EXPECT_EQ(r.result.failure, FAILURE_MODEL);
    EXPECT_EQ(sim_get_number("autosleep"), 30);
    EXPECT_EQ(to_printer().find("550D06"), std::string::npos);
}

TEST_P(DevicePrinterSide, TakesAnotherModelCodeWhenTold)
{
    ASSERT_TRUE(sim_set("model", 0x0319));
    DevicePrinter printer(path_);
    const ReadResult r = read_setting(printer, target(0x0319), SETTING_AUTOSLEEP);
    EXPECT_EQ(r.result.failure, FAILURE_NONE);
    EXPECT_TRUE(r.value.known);
}

// A reply in pieces with gaps between them comes whole through the
// transport's reads.
TEST_P(DevicePrinterSide, GathersARepliesPieces)
{
    ASSERT_TRUE(sim_fault("split 1,5,20 120"));
    ASSERT_TRUE(sim_set("devname", "Front Desk 2"));
    DevicePrinter printer(path_);
    const ReadResult r = read_setting(printer, target(), SETTING_DEVNAME);
    EXPECT_EQ(r.result.failure, FAILURE_NONE);
    EXPECT_STREQ(r.value.text, "Front Desk 2");
}

TEST_P(DevicePrinterSide, GivesUpOnASilentPrinter)
{
    ASSERT_TRUE(sim_fault("silent"));
    DevicePrinter printer(path_);
    const ReadResult r = read_setting(printer, target(), SETTING_AUTOSLEEP);
    EXPECT_EQ(r.result.failure, GetParam().unanswered_read);
    EXPECT_FALSE(r.value.known);
}

INSTANTIATE_TEST_SUITE_P(Sides, DevicePrinterSide, ::testing::ValuesIn(SIDES),
                         [](const ::testing::TestParamInfo<Side> &info) { return std::string(info.param.name); });

// The line's settings at the first byte sent, as the terminal fd shows
// them: the platform's own, which it passes everything on to.
class LineAtFirstWrite : public PrinterPlatform, public LinkTransport {
public:
    LineAtFirstWrite(DevicePrinter &printer, int fd) : printer_(printer), fd_(fd) {}
    bool seen = false;
    termios line = {};

    Failure open_serial(SessionView *view, const OpenProgress &progress) override
    {
        return printer_.open_serial(view, progress);
    }
    bool refresh_serial_line() override { return printer_.refresh_serial_line(); }
    LinkTransport &serial_transport() override { return *this; }
    void close_serial() override { printer_.close_serial(); }
    Line &library_line() override { return printer_.library_line(); }
    Clock &clock() override { return printer_.clock(); }
    std::uint32_t last_error() override { return printer_.last_error(); }

    int write(const unsigned char *bytes, std::uint32_t len, std::uint32_t timeout_ms) override
    {
        if (!seen)
            seen = tcgetattr(fd_, &line) == 0;
        return printer_.serial_transport().write(bytes, len, timeout_ms);
    }
    int read(unsigned char *dst, std::uint32_t want, std::uint32_t budget_ms, std::uint32_t *count) override
    {
        return printer_.serial_transport().read(dst, want, budget_ms, count);
    }
    void discard() override { printer_.serial_transport().discard(); }

private:
    DevicePrinter &printer_;
    int fd_;
};

// A serial line another program left cooked (line editing, echo, CR/LF
// translation, a slow speed) is made raw 115200 8N1 before anything is
// sent, and is given back as it was found.
TEST(DevicePrinterSerial, MakesALineLeftCookedRaw)
{
    ASSERT_TRUE(sim_reset());
    const std::string path = env_path("VX318SIM_SERIAL");
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios cooked;
    ASSERT_EQ(tcgetattr(fd, &cooked), 0);
    const termios sim_line = cooked;
    cooked.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
    cooked.c_iflag |= ICRNL | IXON;
    cooked.c_oflag |= OPOST | ONLCR;
    cooked.c_cflag = (cooked.c_cflag & ~CSIZE) | CS7 | PARENB;
    cfsetspeed(&cooked, B9600);
    ASSERT_EQ(tcsetattr(fd, TCSANOW, &cooked), 0);
    // A pseudo-terminal keeps only what it can.
    ASSERT_EQ(tcgetattr(fd, &cooked), 0);
    ASSERT_TRUE(sim_set("autosleep", 13));
    DevicePrinter printer(path);
    LineAtFirstWrite watched(printer, fd);
    const ReadResult r = read_setting(watched, device_target(DEVICE_SERIAL, VX318_MODEL_CODE), SETTING_AUTOSLEEP);
    EXPECT_EQ(r.result.failure, FAILURE_NONE);
    EXPECT_EQ(r.value.number, 13u);
    termios after;
    ASSERT_EQ(tcgetattr(fd, &after), 0);
    tcsetattr(fd, TCSANOW, &sim_line);
    close(fd);
    ASSERT_TRUE(watched.seen);
    const termios &now = watched.line;
    EXPECT_EQ(now.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(now.c_iflag & (ICRNL | IXON), 0u);
    EXPECT_EQ(now.c_oflag & OPOST, 0u);
    EXPECT_EQ(now.c_cflag & (CSIZE | PARENB | CSTOPB), static_cast<tcflag_t>(CS8));
    EXPECT_EQ(cfgetospeed(&now), static_cast<speed_t>(B115200));
    EXPECT_EQ(after.c_lflag, cooked.c_lflag);
    EXPECT_EQ(after.c_cflag, cooked.c_cflag);
    EXPECT_EQ(cfgetospeed(&after), static_cast<speed_t>(B9600));
}

std::string work_file(const char *name)
{
    const std::string path = env_path("VX318_WORK") + "/" + name;
    std::ofstream(path) << "not a device\n";
    return path;
}

struct OpenCase {
    const char *name;
    DeviceKind kind;
    std::string path;
    Failure failure;
    int error;
};

// What cannot be a printer's device fails before anything is sent, with
// the errno that says why.
TEST(DevicePrinterOpen, RefusesWhatIsNoPrinterDevice)
{
    const std::vector<OpenCase> cases = {
        {"missing serial", DEVICE_SERIAL, "/dev/ttyVX318-none", FAILURE_OPEN, ENOENT},
        {"file as serial", DEVICE_SERIAL, work_file("serial-file"), FAILURE_OPEN, ENOTTY},
        {"missing usb", DEVICE_USB_CLASS, "/dev/usb/lpVX318-none", FAILURE_READ, ENOENT},
        {"file as usb", DEVICE_USB_CLASS, work_file("usb-file"), FAILURE_READ, ENOTTY},
        {"folder as usb", DEVICE_USB_CLASS, env_path("VX318_WORK"), FAILURE_READ, EISDIR},
    };
    ASSERT_TRUE(sim_log_clear());
    for (const OpenCase &c : cases) {
        DevicePrinter printer(c.path);
        const ReadResult r = read_setting(printer, device_target(c.kind, VX318_MODEL_CODE), SETTING_AUTOSLEEP);
        EXPECT_EQ(r.result.failure, c.failure) << c.name;
        EXPECT_EQ(r.result.system_error, static_cast<std::uint32_t>(c.error)) << c.name;
    }
    EXPECT_TRUE(sim_log().empty());
}

// A device whose other end goes away mid-operation fails with the errno
// of the hang-up, not as a printer that fell silent.
TEST(DevicePrinterOpen, TellsADeviceThatHungUp)
{
    int master = -1, slave = -1;
    char name[256];
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    close(slave);
    DevicePrinter printer(name);
    std::thread hang_up([master] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        close(master);
    });
    const ReadResult r = read_setting(printer, device_target(DEVICE_SERIAL, VX318_MODEL_CODE), SETTING_AUTOSLEEP);
    hang_up.join();
    EXPECT_EQ(r.result.failure, FAILURE_STATUS);
    EXPECT_EQ(r.result.system_error, static_cast<std::uint32_t>(EIO));
}

}  // namespace
