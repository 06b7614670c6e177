// The serial connection recipe against a stand-in device: what the open asks
// of the system, the line and time-outs it leaves, and for each step that
// fails, where it stopped, that the device is closed again and which message
// a change reports.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "win32/app_state.h"
#include "win32/link.h"
#include "win32/queue_printer.h"
#include "window/change_table.h"
#include "window/failure_texts.h"

namespace {

HANDLE const DEVICE = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(0x318));

// What the stand-in device was asked, and which of its calls fails.
struct Device {
    std::vector<std::string> calls;
    std::string fail;      // the name of the call that fails, "" for none
    DWORD fail_error;      // the system error code it leaves
    std::string name;
    DWORD access, share, disposition, attributes;
    bool security, template_file;
    DWORD purge_flags;
    DCB reported;          // what the port holds before the open
    DCB given_to_parser;
    std::string mode;
    DCB parsed;            // what the parser leaves
    DCB written;
    COMMTIMEOUTS reported_timeouts;
    COMMTIMEOUTS written_timeouts;
    HANDLE cleared, closed;
};

Device *s_device;

BOOL call(const char *name)
{
    s_device->calls.push_back(name);
    if (s_device->fail != name)
        return TRUE;
    SetLastError(s_device->fail_error);
    return FALSE;
}

HANDLE WINAPI create_file(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                          DWORD disposition, DWORD attributes, HANDLE template_file)
{
    Device &d = *s_device;
    d.name = name;
    d.access = access;
    d.share = share;
    d.security = security != NULL;
    d.disposition = disposition;
    d.attributes = attributes;
    d.template_file = template_file != NULL;
    return call("open") ? DEVICE : INVALID_HANDLE_VALUE;
}

BOOL WINAPI purge(HANDLE h, DWORD flags)
{
    EXPECT_EQ(h, DEVICE);
    s_device->purge_flags = flags;
    return call("purge");
}

BOOL WINAPI get_state(HANDLE h, LPDCB dcb)
{
    EXPECT_EQ(h, DEVICE);
    EXPECT_EQ(dcb->DCBlength, sizeof(DCB));
    *dcb = s_device->reported;
    return call("get state");
}

BOOL WINAPI build_dcb(LPCSTR mode, LPDCB dcb)
{
    s_device->mode = mode;
    s_device->given_to_parser = *dcb;
    *dcb = s_device->parsed;
    return call("parse");
}

BOOL WINAPI set_state(HANDLE h, LPDCB dcb)
{
    EXPECT_EQ(h, DEVICE);
    s_device->written = *dcb;
    return call("set state");
}

BOOL WINAPI get_timeouts(HANDLE h, LPCOMMTIMEOUTS timeouts)
{
    EXPECT_EQ(h, DEVICE);
    *timeouts = s_device->reported_timeouts;
    return call("get timeouts");
}

BOOL WINAPI set_timeouts(HANDLE h, LPCOMMTIMEOUTS timeouts)
{
    EXPECT_EQ(h, DEVICE);
    s_device->written_timeouts = *timeouts;
    return call("set timeouts");
}

// Closing succeeds whatever else failed, and must not change the error code
// of the step that failed.
BOOL WINAPI clear_error(HANDLE h, LPDWORD, LPCOMSTAT)
{
    s_device->cleared = h;
    s_device->calls.push_back("clear errors");
    SetLastError(ERROR_INVALID_HANDLE);
    return TRUE;
}

BOOL WINAPI close_handle(HANDLE h)
{
    s_device->closed = h;
    s_device->calls.push_back("close");
    SetLastError(ERROR_INVALID_HANDLE);
    return TRUE;
}

const SerialCalls STAND_IN = {create_file, purge, get_state, build_dcb, set_state,
                              get_timeouts, set_timeouts, clear_error, close_handle};

// The DCB's flags word, the 32 bits after DCBlength and BaudRate.
DWORD flags_word(const DCB &dcb)
{
    DWORD flags = 0;
    std::memcpy(&flags, reinterpret_cast<const char *>(&dcb) + 8, sizeof flags);
    return flags;
}

void set_flags_word(DCB *dcb, DWORD flags)
{
    std::memcpy(reinterpret_cast<char *>(dcb) + 8, &flags, sizeof flags);
}

void note_event(void *context, SerialEvent event)
{
    static_cast<std::vector<SerialEvent> *>(context)->push_back(event);
}

class SerialOpen : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_device = &device_;
        device_.purge_flags = 0;
        device_.cleared = device_.closed = NULL;
        // A port as another program may have left it: odd flow control,
        // two stop bits and time-outs of its own.
        std::memset(&device_.reported, 0, sizeof device_.reported);
        device_.reported.DCBlength = sizeof(DCB);
        device_.reported.BaudRate = 9600;
        device_.reported.ByteSize = 7;
        device_.reported.StopBits = TWOSTOPBITS;
        device_.reported.XonChar = 0x11;
        set_flags_word(&device_.reported, 0x00003015);
        // What the parser makes of "115200,n,8,1" here, leaving one and a
        // half stop bits so that the recipe's own choice of one shows.
        device_.parsed = device_.reported;
        device_.parsed.BaudRate = 115200;
        device_.parsed.ByteSize = 8;
        device_.parsed.Parity = NOPARITY;
        device_.parsed.StopBits = ONE5STOPBITS;
        set_flags_word(&device_.parsed, 0x00001011);
        device_.reported_timeouts = {500, 7, 900, 9, 800};
        serial_use_calls(&STAND_IN);
    }
    void TearDown() override
    {
        serial_use_calls(NULL);
        s_device = nullptr;
    }

    HANDLE open(PortKind kind, const char *port, SerialStep *step, std::vector<SerialEvent> *events)
    {
        return serial_open(kind, port, step, note_event, events);
    }

    Device device_;
};

TEST_F(SerialOpen, OpensTheDeviceAloneForReadingAndWriting)
{
    const struct {
        PortKind kind;
        const char *port;
        const char *device;
    } cases[] = {{PORT_ALIAS_COM, "TGCOM5", "\\\\.\\COM5"}, {PORT_COM, "COM12:", "\\\\.\\COM12"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.port);
        device_.calls.clear();
        SerialStep step = SERIAL_STEP_OPEN;
        std::vector<SerialEvent> events;
        ASSERT_EQ(open(c.kind, c.port, &step, &events), DEVICE);
        EXPECT_EQ(step, SERIAL_OK);
        EXPECT_EQ(device_.name, c.device);
        EXPECT_EQ(device_.access, 0xC0000000u);  // GENERIC_READ | GENERIC_WRITE
        EXPECT_EQ(device_.share, 0u) << "a second open must fail while this one holds the device";
        EXPECT_FALSE(device_.security);
        EXPECT_EQ(device_.disposition, 3u);      // OPEN_EXISTING
        EXPECT_EQ(device_.attributes, 0x80u);    // FILE_ATTRIBUTE_NORMAL, no overlapped flag
        EXPECT_FALSE(device_.template_file);
        EXPECT_EQ(device_.purge_flags, 0xFu);
        EXPECT_EQ(device_.calls, (std::vector<std::string>{"open", "purge", "get state", "parse", "set state",
                                                           "get timeouts", "set timeouts"}));
        EXPECT_EQ(events, (std::vector<SerialEvent>{SERIAL_EVENT_OPENED, SERIAL_EVENT_LINE_READ}));
    }
}

// The mode text fills the DCB the port reported; then DSR paces the host,
// DTR follows the receive buffer and one stop bit is used: in the flags word
// bit 4 cleared, bits 3 and 5 set, nothing else changed.
TEST_F(SerialOpen, SetsTheLineAndTheHandshakeLines)
{
    SerialStep step = SERIAL_STEP_OPEN;
    std::vector<SerialEvent> events;
    ASSERT_EQ(open(PORT_ALIAS_COM, "TGCOM5", &step, &events), DEVICE);
    EXPECT_EQ(device_.mode, "115200,n,8,1");
    EXPECT_EQ(0, std::memcmp(&device_.given_to_parser, &device_.reported, sizeof(DCB)));

    EXPECT_EQ(flags_word(device_.written), 0x00001029u);
    EXPECT_EQ(device_.written.fOutxDsrFlow, 1u);
    EXPECT_EQ(device_.written.fDtrControl, 2u);  // DTR_CONTROL_HANDSHAKE
    EXPECT_EQ(device_.written.StopBits, 0);      // ONESTOPBIT
    DCB rest = device_.written;
    set_flags_word(&rest, flags_word(device_.parsed));
    rest.StopBits = device_.parsed.StopBits;
    EXPECT_EQ(0, std::memcmp(&rest, &device_.parsed, sizeof(DCB))) << "a field besides the three changed";

    EXPECT_EQ(device_.written_timeouts.ReadIntervalTimeout, 20u);
    EXPECT_EQ(device_.written_timeouts.ReadTotalTimeoutConstant, 100u);
    EXPECT_EQ(device_.written_timeouts.WriteTotalTimeoutConstant, 100u);
    EXPECT_EQ(device_.written_timeouts.ReadTotalTimeoutMultiplier, 7u);
    EXPECT_EQ(device_.written_timeouts.WriteTotalTimeoutMultiplier, 9u);
}

// Each step that fails: the step named, its error code kept across the
// close, the device closed once and nothing after the step asked of it, and
// the message a change reports for it.
struct FailingStep {
    const char *call;
    SerialStep step;
    DWORD error;
    UINT message;
    std::vector<int> progress;
};

const FailingStep FAILING_STEPS[] = {
    {"open", SERIAL_STEP_OPEN, ERROR_SHARING_VIOLATION, 2000, {}},
    {"get state", SERIAL_STEP_READ_LINE, ERROR_INVALID_FUNCTION, 2002, {10}},
    {"parse", SERIAL_STEP_PARSE_MODE, ERROR_INVALID_PARAMETER, 2003, {10, 20}},
    {"set state", SERIAL_STEP_WRITE_LINE, ERROR_GEN_FAILURE, 2004, {10, 20}},
    {"get timeouts", SERIAL_STEP_READ_TIMEOUTS, ERROR_NOT_READY, 2005, {10, 20}},
    {"set timeouts", SERIAL_STEP_WRITE_TIMEOUTS, ERROR_IO_DEVICE, 2007, {10, 20}},
};

class SerialOpenFails : public SerialOpen, public ::testing::WithParamInterface<FailingStep> {};

TEST_P(SerialOpenFails, AtItsStepWithTheDeviceClosedAgain)
{
    const FailingStep &c = GetParam();
    device_.fail = c.call;
    device_.fail_error = c.error;
    SerialStep step = SERIAL_OK;
    std::vector<SerialEvent> events;
    EXPECT_EQ(open(PORT_ALIAS_COM, "TGCOM5", &step, &events), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(step, c.step);
    EXPECT_EQ(events.size(), c.progress.size());

    const std::vector<std::string> order = {"open", "purge", "get state", "parse", "set state", "get timeouts",
                                            "set timeouts"};
    std::vector<std::string> expected;
    for (const std::string &name : order) {
        expected.push_back(name);
        if (name == c.call)
            break;
    }
    if (c.step != SERIAL_STEP_OPEN) {
        expected.push_back("clear errors");
        expected.push_back("close");
        EXPECT_EQ(device_.cleared, DEVICE);
        EXPECT_EQ(device_.closed, DEVICE);
    }
    EXPECT_EQ(device_.calls, expected);
}

struct Progress : SessionView {
    std::vector<int> seen;
    void progress(int percent) override { seen.push_back(percent); }
    bool go_on_with_old_firmware() override
    {
        ADD_FAILURE() << "no question before the port is open";
        return false;
    }
    void told(SettingId, FillPhase, const SettingValue &) override { ADD_FAILURE() << "a change tells no fill"; }
};

TEST_P(SerialOpenFails, ChangeReportsTheStepsMessage)
{
    const FailingStep &c = GetParam();
    device_.fail = c.call;
    device_.fail_error = c.error;
    const struct {
        PortKind kind;
        const char *port;
    } ports[] = {{PORT_ALIAS_COM, "TGCOM5"}, {PORT_COM, "COM6:"}};
    for (const auto &port : ports) {
        SCOPED_TRACE(port.port);
        device_.calls.clear();
        Progress observer;
        QueuePrinter printer(port.kind, port.port);
        ChangeRequest request(SETTING_AUTOSLEEP_OFF);
        // The set-up fails before any model is checked.
        const ChangeResult r = send_change(printer, queue_target(port.kind, 0), request, observer);
        EXPECT_EQ(r.result.outcome, OUTCOME_FAILED);
        EXPECT_EQ(change_failure_text(change_spec(SETTING_AUTOSLEEP_OFF).texts, r.result.failure), c.message);
        EXPECT_EQ(r.result.system_error, c.error);
        EXPECT_EQ(observer.seen, c.progress);
        EXPECT_EQ(device_.calls.back(), c.step == SERIAL_STEP_OPEN ? "open" : "close");
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, SerialOpenFails, ::testing::ValuesIn(FAILING_STEPS),
                         [](const ::testing::TestParamInfo<FailingStep> &info) {
                             std::string name;
                             for (const char *p = info.param.call; *p; p++)
                                 if (*p != ' ')
                                     name += *p;
                             return name;
                         });

}  // namespace
