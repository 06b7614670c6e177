// The printer link against the simulated printer: real Wine serial ports on
// the serial side, tgfilo.dll and the simulator's USB socket on the other.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "simctl.h"
#include "win32/link.h"

namespace {

typedef std::vector<unsigned char> Bytes;

const DWORD MODEL = 0x0318;
const char USB_PORT[] = "USB001";

// Holds a connection made by serial_open and closes it on every path.
struct Serial {
    HANDLE h;
    explicit Serial(HANDLE handle) : h(handle) {}
    ~Serial()
    {
        if (h != INVALID_HANDLE_VALUE)
            serial_close(h);
    }
    Serial(const Serial &) = delete;
    Serial &operator=(const Serial &) = delete;
};

void note_event(void *context, SerialEvent event)
{
    static_cast<std::vector<SerialEvent> *>(context)->push_back(event);
}

HANDLE open_tgcom5()
{
    SerialStep ignored;
    return serial_open(PORT_ALIAS_COM, "TGCOM5", &ignored, nullptr, nullptr);
}

class Link : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sim_reset()); }
};

// --- serial connection ---

class SerialLink : public Link {};

TEST_F(SerialLink, OpensTheDeviceOfEitherPortKindAndTalksToThePrinter)
{
    const struct {
        PortKind kind;
        const char *port;
    } cases[] = {{PORT_ALIAS_COM, "TGCOM5"}, {PORT_COM, "COM6:"}, {PORT_ALIAS_COM, "TGCOM12"},
                 {PORT_COM, "COM12:"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.port);
        ASSERT_TRUE(sim_log_clear());
        std::vector<SerialEvent> events;
        SerialStep step = SERIAL_STEP_READ_TIMEOUTS;
        Serial s(serial_open(c.kind, c.port, &step, note_event, &events));
        ASSERT_NE(INVALID_HANDLE_VALUE, s.h);
        EXPECT_EQ(SERIAL_OK, step);
        EXPECT_EQ((std::vector<SerialEvent>{SERIAL_EVENT_OPENED, SERIAL_EVENT_LINE_READ}), events);

        DCB dcb = {};
        dcb.DCBlength = sizeof dcb;
        ASSERT_TRUE(GetCommState(s.h, &dcb));
        EXPECT_EQ(115200u, dcb.BaudRate);
        EXPECT_EQ(8, dcb.ByteSize);
        EXPECT_EQ(NOPARITY, dcb.Parity);
        EXPECT_EQ(ONESTOPBIT, dcb.StopBits);
        COMMTIMEOUTS timeouts = {};
        ASSERT_TRUE(GetCommTimeouts(s.h, &timeouts));
        EXPECT_EQ(20u, timeouts.ReadIntervalTimeout);
        EXPECT_EQ(100u, timeouts.ReadTotalTimeoutConstant);
        EXPECT_EQ(100u, timeouts.WriteTotalTimeoutConstant);

        unsigned char reply[STATUS_REPLY_SIZE] = {0};
        ASSERT_EQ(1, request_status_serial_once(s.h, SERIAL_BAUD, reply));
        EXPECT_EQ(1, check_model(reply, MODEL));
        EXPECT_EQ("1B6953", sim_hex_to_printer(sim_log(), SIM_SERIAL));
    }
}

TEST_F(SerialLink, MissingDeviceFailsAtOpenWithItsErrorCode)
{
    std::vector<SerialEvent> events;
    SerialStep step = SERIAL_OK;
    SetLastError(0);
    HANDLE h = serial_open(PORT_ALIAS_COM, "TGCOM9", &step, note_event, &events);
    const DWORD error = GetLastError();
    EXPECT_EQ(INVALID_HANDLE_VALUE, h);
    EXPECT_EQ(SERIAL_STEP_OPEN, step);
    EXPECT_TRUE(events.empty());
    EXPECT_NE(0u, error);
}

// Wine lets a held serial device be opened twice, so a second open proves
// nothing; the far end of the line sees whether the handle was let go.
TEST_F(SerialLink, PortFreeAgainAfterClose)
{
    ASSERT_EQ("closed", sim_get("line"));
    {
        Serial first(open_tgcom5());
        ASSERT_NE(INVALID_HANDLE_VALUE, first.h);
        EXPECT_EQ("open", sim_get("line"));
    }
    EXPECT_EQ("closed", sim_get("line"));
    Serial again(open_tgcom5());
    EXPECT_NE(INVALID_HANDLE_VALUE, again.h);
}

TEST_F(SerialLink, StatusBudgetOf500msCoversWriteAndRead)
{
    // A read that starts just before the deadline may block for another
    // 100 ms, so a late reply has to miss that window too to fail for sure.
    const struct {
        int delay_ms;
        int result;
    } cases[] = {{200, 1}, {750, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.delay_ms);
        ASSERT_TRUE(sim_fault("delay " + std::to_string(c.delay_ms)));
        Serial s(open_tgcom5());
        ASSERT_NE(INVALID_HANDLE_VALUE, s.h);
        unsigned char reply[STATUS_REPLY_SIZE] = {0};
        const DWORD start = GetTickCount();
        EXPECT_EQ(c.result, request_status_serial_once(s.h, SERIAL_BAUD, reply));
        const DWORD took = GetTickCount() - start;
        if (c.result) {
            EXPECT_EQ(1, check_model(reply, MODEL));
            EXPECT_GE(took, 150u);
        } else {
            EXPECT_GE(took, 480u);
        }
        EXPECT_LT(took, 2500u);
    }
}

TEST_F(SerialLink, ReplyInThreePiecesThroughTimedRead)
{
    const struct {
        int gap_ms;
        int result;
        DWORD count;
    } cases[] = {{100, 1, 32}, {350, 0, 20}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gap_ms);
        ASSERT_TRUE(sim_fault("split 10,20 " + std::to_string(c.gap_ms)));
        ASSERT_TRUE(sim_log_clear());
        Serial s(open_tgcom5());
        ASSERT_NE(INVALID_HANDLE_VALUE, s.h);
        const unsigned char request[3] = {0x1B, 0x69, 0x53};
        DWORD moved = 0;
        ASSERT_EQ(1, timed_write(s.h, request, 3, &moved, 500));
        EXPECT_EQ(3u, moved);
        unsigned char reply[STATUS_REPLY_SIZE] = {0};
        EXPECT_EQ(c.result, timed_read(s.h, reply, STATUS_REPLY_SIZE, &moved, 500));
        EXPECT_EQ(c.count, moved);
        EXPECT_EQ((Bytes{0x80, 0x20, 0x42, 0x18, 0x03}), Bytes(reply, reply + 5));
        EXPECT_EQ(sim_hex_from_printer(sim_log(), SIM_SERIAL).substr(0, 2 * c.count),
                  sim_hex(Bytes(reply, reply + c.count)));
    }
}

// --- status request on both transports ---

enum Transport { SERIAL, USB };

// One status request over the given transport, USB with the full budget.
int request_status(Transport t, unsigned char reply[STATUS_REPLY_SIZE])
{
    if (t == USB)
        return request_status_usb(USB_PORT, reply, 2000);
    Serial s(open_tgcom5());
    return s.h != INVALID_HANDLE_VALUE && request_status_serial_once(s.h, SERIAL_BAUD, reply);
}

class StatusOver : public Link, public ::testing::WithParamInterface<Transport> {};

TEST_P(StatusOver, BytesBeforeTheMarkAreDropped)
{
    ASSERT_TRUE(sim_fault("prefix 00FF8020"));
    unsigned char reply[STATUS_REPLY_SIZE] = {0};
    ASSERT_EQ(1, request_status(GetParam(), reply));
    EXPECT_EQ((Bytes{0x80, 0x20, 0x42, 0x18, 0x03, 0xA5}), Bytes(reply, reply + 6));
    EXPECT_EQ(0xA0 + 31, reply[31]);
}

TEST_P(StatusOver, MarkSplitOverTwoReadsIsFound)
{
    // 01 02 80 | 20 42 ...: the first read ends in the mark's first byte.
    ASSERT_TRUE(sim_fault("prefix 0102"));
    ASSERT_TRUE(sim_fault("split 3 300"));
    unsigned char reply[STATUS_REPLY_SIZE] = {0};
    ASSERT_EQ(1, request_status(GetParam(), reply));
    EXPECT_EQ((Bytes{0x80, 0x20, 0x42, 0x18, 0x03, 0xA5}), Bytes(reply, reply + 6));
    // Every byte the printer sent was taken, the reply in full and nothing
    // after it, and it did come in two parts.
    const std::vector<WireChunk> log = sim_log();
    const SimTransport t = GetParam() == USB ? SIM_USB : SIM_SERIAL;
    EXPECT_EQ("0102" + sim_hex(Bytes(reply, reply + STATUS_REPLY_SIZE)), sim_hex_from_printer(log, t));
    long first = -1, last = -1;
    for (const WireChunk &c : log) {
        if (c.to_printer || c.transport != t)
            continue;
        if (first < 0)
            first = c.time_ms;
        last = c.time_ms;
    }
    EXPECT_GE(last - first, 200);
}

TEST_P(StatusOver, ShortReplyFails)
{
    ASSERT_TRUE(sim_fault("short 31"));
    unsigned char reply[STATUS_REPLY_SIZE] = {0};
    EXPECT_EQ(0, request_status(GetParam(), reply));
}

TEST_P(StatusOver, OtherModelPassesTheRequestButNotTheModelCheck)
{
    ASSERT_TRUE(sim_set("model", 0x0418));
    unsigned char reply[STATUS_REPLY_SIZE] = {0};
    ASSERT_EQ(1, request_status(GetParam(), reply));
    EXPECT_EQ(0, check_model(reply, MODEL));
    EXPECT_EQ(1, check_model(reply, 0x0418));
}

INSTANTIATE_TEST_SUITE_P(Serial, StatusOver, ::testing::Values(SERIAL));
INSTANTIATE_TEST_SUITE_P(Usb, StatusOver, ::testing::Values(USB));

// --- USB ---

class UsbLink : public Link {};

TEST_F(UsbLink, LateReplyMeetsOnlyTheLongerBudget)
{
    const struct {
        DWORD budget_ms;
        int result;
    } cases[] = {{500, 0}, {2000, 1}};
    ASSERT_TRUE(sim_fault("delay 1000"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.budget_ms);
        unsigned char reply[STATUS_REPLY_SIZE] = {0};
        const DWORD start = GetTickCount();
        EXPECT_EQ(c.result, request_status_usb(USB_PORT, reply, c.budget_ms));
        const DWORD took = GetTickCount() - start;
        if (c.result) {
            EXPECT_EQ(1, check_model(reply, MODEL));
            EXPECT_GE(took, 990u);
        } else {
            EXPECT_GE(took, 480u);
        }
        EXPECT_LT(took, c.budget_ms + 1500);
        // A reply that came too late must not be taken for the next one.
        Sleep(1200);
        ASSERT_TRUE(sim_reset());
        ASSERT_TRUE(sim_fault("delay 1000"));
    }
}

// A printer slow to wake answers after the reader gave up; its block must
// not be taken for the answer to the next request, nor shift the replies
// after it.
TEST_F(UsbLink, ReplyTooLateForOneRequestIsNotTakenForTheNext)
{
    ASSERT_TRUE(sim_fault("delayonce 2500"));
    unsigned char reply[STATUS_REPLY_SIZE] = {0};
    ASSERT_EQ(0, request_status_usb(USB_PORT, reply, 2000));
    Sleep(800);

    ASSERT_TRUE(sim_set("model", 0x0418));
    ASSERT_EQ(1, request_status_usb(USB_PORT, reply, 2000));
    EXPECT_EQ(1, check_model(reply, 0x0418)) << "the late block was taken";
    const unsigned char read[] = {0x55, 0x0D, 0x87};
    ASSERT_EQ(1, portlib_write(USB_PORT, read, sizeof read, 500));
    unsigned char value = 0;
    DWORD count = 0;
    ASSERT_EQ(1, portlib_read(USB_PORT, &value, 1, &count, 500));
    EXPECT_EQ(6, value);
}

TEST_F(UsbLink, SilentPrinterFailsWithinTheBudget)
{
    ASSERT_TRUE(sim_fault("silent"));
    unsigned char reply[STATUS_REPLY_SIZE] = {0};
    const DWORD start = GetTickCount();
    EXPECT_EQ(0, request_status_usb(USB_PORT, reply, 500));
    const DWORD took = GetTickCount() - start;
    EXPECT_GE(took, 480u);
    EXPECT_LT(took, 2000u);
}

// Another port's call holds the library for a silent printer's whole
// timeout while this printer's status request waits for its turn: the
// printer has answered at once, and the wait is none of its budget.
TEST_F(UsbLink, AWaitForAnotherPortsCallIsNotTakenFromTheBudget)
{
    SimPrinter silent("USB007");
    ASSERT_TRUE(silent.reset());
    ASSERT_TRUE(silent.fault("silent"));
    // A line left out of step by an earlier request would drain first.
    unsigned char first[STATUS_REPLY_SIZE] = {0};
    ASSERT_EQ(1, request_status_usb(USB_PORT, first, 2000));
    std::thread other([] {
        unsigned char nothing[STATUS_REPLY_SIZE];
        DWORD count = 0;
        portlib_read("USB007", nothing, sizeof nothing, &count, 2000);
    });
    // The other call is in the library well before its timeout has passed.
    Sleep(300);
    unsigned char reply[STATUS_REPLY_SIZE] = {0};
    EXPECT_EQ(1, request_status_usb(USB_PORT, reply, 500));
    EXPECT_EQ(1, check_model(reply, MODEL));
    other.join();
}

// --- firmware check (USB) ---

// Only three digits are a version; a reply that has not brought them by
// its deadline, or none at all, counts as version 100, which asks.
struct FirmwareCase {
    const char *what;
    const char *version;
    int gate;
    const char *fault;
    DWORD version_read;
    int result;
    int gate_queries;
};

const FirmwareCase FIRMWARE_CASES[] = {
    {"old firmware", "101", 1, nullptr, 101, FIRMWARE_ASK, 0},
    {"new firmware, gate open", "102", 1, nullptr, 102, FIRMWARE_GO, 1},
    {"newer firmware, gate open", "105", 1, nullptr, 105, FIRMWARE_GO, 1},
    {"newest firmware, gate open", "123", 1, nullptr, 123, FIRMWARE_GO, 1},
    {"new firmware, gate shut", "102", 0, nullptr, 102, FIRMWARE_REFUSED, 1},
    {"new firmware, gate unanswered", "102", 1, "nogate", 102, FIRMWARE_REFUSED, 1},
    {"version unanswered", "105", 1, "noversion", 100, FIRMWARE_ASK, 0},
    {"old firmware in two pieces", "101", 1, "split 1 300", 101, FIRMWARE_ASK, 0},
    {"newer firmware in two pieces", "105", 1, "split 1 300", 105, FIRMWARE_GO, 1},
    {"newer firmware, digits first", "105", 1, "split 1,5 300", 105, FIRMWARE_GO, 1},
    {"newer firmware two bytes at a time", "105", 1, "split 2 200", 105, FIRMWARE_GO, 1},
    {"no digit in front", "/98", 1, nullptr, 100, FIRMWARE_ASK, 0},
    {"letter in the middle", "1x5", 1, nullptr, 100, FIRMWARE_ASK, 0},
    {"two bytes only", "19", 1, "versionshort 2", 100, FIRMWARE_ASK, 0},
    {"two bytes of a new version", "105", 1, "versionshort 2", 100, FIRMWARE_ASK, 0},
    {"empty version", "", 1, nullptr, 100, FIRMWARE_ASK, 0},
};

class Firmware : public Link, public ::testing::WithParamInterface<FirmwareCase> {};

TEST_P(Firmware, CheckGivesTheAnswerForVersionAndGate)
{
    const FirmwareCase &c = GetParam();
    ASSERT_TRUE(sim_set("version", c.version));
    ASSERT_TRUE(sim_set("gate", c.gate));
    if (c.fault) {
        ASSERT_TRUE(sim_fault(c.fault));
    }
    DWORD version = 0;
    EXPECT_EQ(1, query_firmware_version(USB_PORT, &version, 1000));
    EXPECT_EQ(c.version_read, version);

    ASSERT_TRUE(sim_log_clear());
    EXPECT_EQ(c.result, firmware_check(USB_PORT, 2000));
    const std::vector<WireChunk> log = sim_log();
    EXPECT_EQ(1, sim_count(log, "550E01", SIM_USB));
    EXPECT_EQ(c.gate_queries, sim_count(log, "550E00", SIM_USB));
}

INSTANTIATE_TEST_SUITE_P(Cases, Firmware, ::testing::ValuesIn(FIRMWARE_CASES),
                         [](const ::testing::TestParamInfo<FirmwareCase> &info) {
                             std::string name;
                             for (const char *p = info.param.what; *p; p++)
                                 if (isalnum((unsigned char)*p))
                                     name += *p;
                             return name;
                         });

TEST_F(Link, ApplyGateFlag)
{
    const struct {
        int gate;
        DWORD flag;
    } cases[] = {{0, 0}, {1, 1}, {0x80, 1}};
    for (const auto &c : cases) {
        ASSERT_TRUE(sim_set("gate", c.gate));
        DWORD flag = 7;
        EXPECT_EQ(1, query_apply_gate(USB_PORT, &flag, 500));
        EXPECT_EQ(c.flag, flag) << c.gate;
    }
    ASSERT_TRUE(sim_fault("nogate"));
    DWORD flag = 7;
    EXPECT_EQ(0, query_apply_gate(USB_PORT, &flag, 500));
}

}  // namespace
