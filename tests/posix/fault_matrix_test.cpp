// The simulator's faults against the session's operations over the POSIX
// transports, in real time: where poll's budgets and a pseudo-terminal's
// timing decide, not the virtual clock of tests/device's matrix. Every case
// keeps the same rules: a value told is the printer's, a failure tells no
// value, a commit follows only a change that came back exactly, and a
// printer that failed its check is sent no setting command.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "posix/device_printer.h"
#include "simctl.h"

namespace {

class YesView : public SessionView {
public:
    void progress(int) override {}
    bool go_on_with_old_firmware() override { return true; }
    void told(SettingId, FillPhase, const SettingValue &) override {}
};

enum : long { STORED = 21, SENT = 45 };

struct FaultCase {
    const char *fault;  // as the simulator's FAULT command takes it, "" for none
    Failure serial;     // how the operation ends on each kind
    Failure usb;
};

struct Side {
    const char *name;
    const char *env;
    DeviceKind kind;
    SimTransport transport;
};

const Side SERIAL_SIDE = {"serial", "VX318SIM_SERIAL", DEVICE_SERIAL, SIM_SERIAL};
const Side USB_SIDE = {"usb", "VX318SIM_USB_PTY", DEVICE_USB_CLASS, SIM_USB};

// The status request has 500 ms on a serial line and 2000 ms through the
// class device; a reply 500 ms. A read through the class device makes its
// own status request and fails as a read.
const FaultCase READ_CASES[] = {
    {"", FAILURE_NONE, FAILURE_NONE},
    {"delay 300", FAILURE_NONE, FAILURE_NONE},
    {"delay 1000", FAILURE_STATUS, FAILURE_NONE},
    {"delay 2600", FAILURE_STATUS, FAILURE_READ},
    {"delayonce 1000", FAILURE_STATUS, FAILURE_NONE},
    {"prefix 00FF11", FAILURE_NONE, FAILURE_NONE},
    {"short 20", FAILURE_STATUS, FAILURE_READ},
    {"split 2,16 150", FAILURE_NONE, FAILURE_NONE},
    {"split 16 800", FAILURE_STATUS, FAILURE_NONE},
    {"silent", FAILURE_STATUS, FAILURE_READ},
    {"late autosleep 300", FAILURE_NONE, FAILURE_NONE},
    {"late autosleep 900", FAILURE_READ, FAILURE_READ},
    {"noreply autosleep", FAILURE_READ, FAILURE_READ},
};

const FaultCase CHANGE_CASES[] = {
    {"", FAILURE_NONE, FAILURE_NONE},
    {"split 16 800", FAILURE_STATUS, FAILURE_NONE},
    {"silent", FAILURE_STATUS, FAILURE_STATUS},
    {"readback autosleep 07", FAILURE_MISMATCH, FAILURE_MISMATCH},
    {"ignore autosleep", FAILURE_MISMATCH, FAILURE_MISMATCH},
    {"late autosleep 900", FAILURE_READBACK, FAILURE_READBACK},
};

std::string device_of(const Side &side)
{
    const char *path = std::getenv(side.env);
    return path != nullptr ? path : "";
}

bool set_up_case(const FaultCase &c)
{
    return sim_reset() && sim_set("autosleep", STORED) && (c.fault[0] == '\0' || sim_fault(c.fault));
}

Failure expected(const FaultCase &c, const Side &side)
{
    return side.kind == DEVICE_SERIAL ? c.serial : c.usb;
}

// No setting command after a printer that failed its status or model check.
bool sent_settings(const Side &side)
{
    return sim_hex_to_printer(sim_log(), side.transport).find("550D0") != std::string::npos;
}

void read_under(const Side &side, const FaultCase &c)
{
    SCOPED_TRACE(std::string(side.name) + " read, fault \"" + c.fault + "\"");
    ASSERT_TRUE(set_up_case(c));
    DevicePrinter printer(device_of(side));
    const ReadResult r = read_setting(printer, device_target(side.kind, VX318_MODEL_CODE), SETTING_AUTOSLEEP);
    EXPECT_EQ(r.result.failure, expected(c, side));
    EXPECT_EQ(r.value.known, r.result.failure == FAILURE_NONE);
    if (r.value.known) {
        EXPECT_EQ(r.value.number, static_cast<std::uint32_t>(STORED));
    }
    EXPECT_FALSE(sent_settings(side));
}

void change_under(const Side &side, const FaultCase &c)
{
    SCOPED_TRACE(std::string(side.name) + " change, fault \"" + c.fault + "\"");
    ASSERT_TRUE(set_up_case(c));
    DevicePrinter printer(device_of(side));
    YesView view;
    ChangeRequest request(SETTING_AUTOSLEEP);
    request.number = SENT;
    const ChangeResult r = send_change(printer, device_target(side.kind, VX318_MODEL_CODE), request, view);
    const bool done = r.result.failure == FAILURE_NONE;
    EXPECT_EQ(r.result.failure, expected(c, side));
    EXPECT_EQ(r.current.known, done);
    EXPECT_EQ(sim_get_number("commits"), done ? 1 : 0);
    if (c.fault == std::string("") || done) {
        EXPECT_EQ(sim_get_number("autosleep"), SENT);
    }
    if (r.result.failure == FAILURE_STATUS) {
        EXPECT_FALSE(sent_settings(side));
    }
}

TEST(FaultMatrixRead, Serial)
{
    for (const FaultCase &c : READ_CASES)
        read_under(SERIAL_SIDE, c);
}

TEST(FaultMatrixRead, UsbClass)
{
    for (const FaultCase &c : READ_CASES)
        read_under(USB_SIDE, c);
}

TEST(FaultMatrixChange, Serial)
{
    for (const FaultCase &c : CHANGE_CASES)
        change_under(SERIAL_SIDE, c);
}

TEST(FaultMatrixChange, UsbClass)
{
    for (const FaultCase &c : CHANGE_CASES)
        change_under(USB_SIDE, c);
}

// A reply that came after its read gave up is not taken for the next
// one's, by the same printer's next operation: the class device's line is
// drained first, a serial device flushed when it opens again.
void late_reply_then_read(const Side &side)
{
    SCOPED_TRACE(side.name);
    ASSERT_TRUE(set_up_case({"late autosleep 900", FAILURE_READ, FAILURE_READ}));
    DevicePrinter printer(device_of(side));
    const Target target = device_target(side.kind, VX318_MODEL_CODE);
    EXPECT_EQ(read_setting(printer, target, SETTING_AUTOSLEEP).result.failure, FAILURE_READ);
    ASSERT_TRUE(sim_clear_faults());
    ASSERT_TRUE(sim_set("autosleep", STORED + 1));
    const ReadResult again = read_setting(printer, target, SETTING_AUTOSLEEP);
    EXPECT_EQ(again.result.failure, FAILURE_NONE);
    EXPECT_EQ(again.value.number, static_cast<std::uint32_t>(STORED + 1));
}

TEST(FaultMatrixLateReply, Serial)
{
    late_reply_then_read(SERIAL_SIDE);
}

TEST(FaultMatrixLateReply, UsbClass)
{
    late_reply_then_read(USB_SIDE);
}

}  // namespace
