#include "simctl.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

namespace {

// Both functions share this signature; the tests pass the byte count as the fifth argument and the
// timeout as the sixth.
typedef int(WINAPI *PortFn)(DWORD, const char *, void *, DWORD, DWORD *, DWORD);
typedef std::vector<unsigned char> Bytes;

const Bytes STATUS_REQUEST = {0x1B, 0x69, 0x53};

// Through a generic function pointer type, which any function pointer may be cast to.
PortFn ordinal(HMODULE module, WORD number) {
  // MAKEINTRESOURCEA makes GetProcAddress look up by ordinal instead of by name; a missing one
  // gives null, which SetUp checks.
  return reinterpret_cast<PortFn>(reinterpret_cast<void (*)()>(GetProcAddress(module, MAKEINTRESOURCEA(number))));
}

class SimPath : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(sim_reset());
    module_ = LoadLibraryA("tgfilo.dll");
    ASSERT_NE(module_, nullptr);
    write_ = ordinal(module_, 1);
    read_ = ordinal(module_, 2);
    ASSERT_NE(write_, nullptr);
    ASSERT_NE(read_, nullptr);
  }
  void TearDown() override { FreeLibrary(module_); }

  bool usb_write(Bytes bytes, const char *port = "USB001") {
    DWORD count = 0;
    return write_(0, port, bytes.data(), static_cast<DWORD>(bytes.size()), &count, 500) != 0;
  }
  Bytes usb_read(DWORD len, DWORD timeout, const char *port = "USB001") {
    Bytes buf(len);
    DWORD count = 0;
    int ok = read_(0, port, buf.data(), len, &count, timeout);
    buf.resize(ok ? count : 0);
    return buf;
  }

  HMODULE module_ = nullptr;
  PortFn write_ = nullptr;
  PortFn read_ = nullptr;
};

HANDLE open_com5() {
  HANDLE h = CreateFileA("COM5", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return h;
  PurgeComm(h, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
  DCB dcb = {};
  dcb.DCBlength = sizeof dcb;
  // The port's current state is read first because BuildCommDCBA does not fill in the whole
  // structure.
  GetCommState(h, &dcb);
  BuildCommDCBA("115200,n,8,1", &dcb);
  SetCommState(h, &dcb);
  COMMTIMEOUTS timeouts = {};
  GetCommTimeouts(h, &timeouts);
  // ReadFile can return early, after a 20 ms gap between bytes or when its total time is up, which
  // is why serial_read loops.
  timeouts.ReadIntervalTimeout = 20;
  timeouts.ReadTotalTimeoutConstant = 100;
  timeouts.WriteTotalTimeoutConstant = 100;
  SetCommTimeouts(h, &timeouts);
  return h;
}

Bytes serial_read(HANDLE h, DWORD len, DWORD timeout) {
  Bytes buf(len);
  DWORD got = 0, start = GetTickCount();
  // Unsigned subtraction keeps the elapsed time right when the tick count wraps. At the deadline
  // whatever has arrived is returned, so callers check the size.
  while (got < len && GetTickCount() - start < timeout) {
    DWORD n = 0;
    if (ReadFile(h, buf.data() + got, len - got, &n, nullptr)) got += n;
  }
  buf.resize(got);
  return buf;
}

TEST_F(SimPath, SerialStatusRequestGetsTheStatusBlock) {
  ASSERT_TRUE(sim_set("model", "0x1234"));
  HANDLE h = open_com5();
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, STATUS_REQUEST.data(), 3, &n, nullptr));
  Bytes reply = serial_read(h, 32, 1000);
  CloseHandle(h);
  ASSERT_EQ(reply.size(), 32u);
  // Model 0x1234 arrives low byte first, as 34 12 after the first three bytes.
  EXPECT_EQ(sim_hex(Bytes(reply.begin(), reply.begin() + 5)), "8020423412");
  std::vector<WireChunk> log = sim_log();
  EXPECT_EQ(sim_hex_to_printer(log, SIM_SERIAL), "1B6953");
  EXPECT_EQ(sim_hex_from_printer(log, SIM_SERIAL), sim_hex(reply));
}

TEST_F(SimPath, SerialStatusReplyComesLateUnderTheDelayFault) {
  ASSERT_TRUE(sim_fault("delay 300"));
  HANDLE h = open_com5();
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0, start = GetTickCount();
  ASSERT_TRUE(WriteFile(h, STATUS_REQUEST.data(), 3, &n, nullptr));
  Bytes reply = serial_read(h, 32, 2000);
  DWORD took = GetTickCount() - start;
  CloseHandle(h);
  EXPECT_EQ(reply.size(), 32u);
  // Wine's tick count moves in steps of about 16 ms; the simulator's own
  // clock is exact.
  EXPECT_GE(took, 270u);
  EXPECT_LT(took, 1500u);
  std::vector<WireChunk> log = sim_log();
  // One chunk for the request and one for the whole reply; the indexes below depend on it.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_GE(log[1].time_ms - log[0].time_ms, 300);
}

TEST_F(SimPath, UsbSetAndReadBack) {
  ASSERT_TRUE(usb_write({0x55, 0x0D, 0x07, 0x12}));
  ASSERT_TRUE(usb_write({0x55, 0x0D, 0x87}));
  EXPECT_EQ(usb_read(1, 500), Bytes{0x12});
  EXPECT_EQ(sim_get("autosleep_off"), "18");
  std::vector<WireChunk> log = sim_log();
  EXPECT_EQ(sim_hex_to_printer(log, SIM_USB), "550D0712550D87");
  EXPECT_GE(sim_time_of(log, "550D87"), sim_time_of(log, "550D0712"));
  EXPECT_EQ(sim_count(log, "550D87"), 1);
}

TEST_F(SimPath, UsbReadsGetASplitReplyInItsPieces) {
  // Cuts at 1 and 3 turn the 32-byte reply into pieces of 1, 2 and 29 bytes; each read asks for
  // all that is left and gets one piece.
  ASSERT_TRUE(sim_fault("split 1,3 150"));
  ASSERT_TRUE(usb_write(STATUS_REQUEST));
  EXPECT_EQ(sim_hex(usb_read(32, 2000)), "80");
  EXPECT_EQ(sim_hex(usb_read(31, 2000)), "2042");
  EXPECT_EQ(usb_read(29, 2000).size(), 29u);
  std::vector<WireChunk> log = sim_log();
  ASSERT_EQ(log.size(), 4u);
  // Pieces are due 0, 150 and 300 ms after the request; a read hands them
  // over when they are due, or once the line has been quiet for a moment.
  EXPECT_GE(log[2].time_ms - log[0].time_ms, 150);
  EXPECT_GE(log[3].time_ms - log[0].time_ms, 300);
}

TEST_F(SimPath, UsbReadOfASilentPrinterEndsAtItsTimeout) {
  ASSERT_TRUE(sim_fault("silent"));
  ASSERT_TRUE(usb_write(STATUS_REQUEST));
  DWORD start = GetTickCount();
  EXPECT_TRUE(usb_read(32, 400).empty());
  DWORD took = GetTickCount() - start;
  // The bound is 30 ms under the timeout to allow for the coarse tick count.
  EXPECT_GE(took, 370u);
  EXPECT_LT(took, 1200u);
}

TEST_F(SimPath, UsbWriteLimitFailsTheWriteWithThePartialCount) {
  ASSERT_TRUE(sim_fault("usbwritelimit 2"));
  Bytes command = {0x55, 0x0D, 0x06, 0x0A};
  DWORD count = 0, start = GetTickCount();
  // Called directly because usb_write hides the count: 2 of the 4 bytes are taken before the call
  // fails.
  EXPECT_EQ(write_(0, "USB001", command.data(), 4, &count, 300), 0);
  EXPECT_GE(GetTickCount() - start, 270u);
  EXPECT_EQ(count, 2u);
}

TEST_F(SimPath, EachUsbPortReachesItsOwnPrinter) {
  SimPrinter second("USB002"), third("USB003");
  ASSERT_TRUE(second.reset());
  ASSERT_TRUE(third.reset());
  ASSERT_TRUE(second.set("model", "0x0222"));
  ASSERT_TRUE(third.set("model", "0x0333"));
  ASSERT_TRUE(sim_set("model", "0x0111"));
  // A port that no printer took stays the first printer's, as TGUSB001 is.
  const struct {
    const char *port;
    const char *model;
  } ports[] = {{"USB002", "2202"}, {"USB001", "1101"}, {"USB003", "3303"}, {"USB009", "1101"}, {"USB002", "2202"}};
  for (const auto &p : ports) {
    ASSERT_TRUE(usb_write(STATUS_REQUEST, p.port)) << p.port;
    Bytes reply = usb_read(32, 2000, p.port);
    ASSERT_EQ(reply.size(), 32u) << p.port;
    EXPECT_EQ(sim_hex(Bytes(reply.begin() + 3, reply.begin() + 5)), p.model) << p.port;
  }
  EXPECT_EQ(sim_hex_to_printer(second.log(), SIM_USB), "1B69531B6953");
  EXPECT_EQ(sim_hex_to_printer(third.log(), SIM_USB), "1B6953");
  EXPECT_EQ(sim_hex_to_printer(sim_log(), SIM_USB), "1B69531B6953");
  // Each one's serial line is its own as well.
  EXPECT_NE(second.pty(), "");
  EXPECT_NE(second.pty(), third.pty());
}

TEST_F(SimPath, ASilentPrinterLeavesTheOtherAlone) {
  SimPrinter second("USB002");
  ASSERT_TRUE(second.reset());
  ASSERT_TRUE(second.fault("silent"));
  ASSERT_TRUE(usb_write(STATUS_REQUEST, "USB002"));
  EXPECT_TRUE(usb_read(32, 400, "USB002").empty());
  ASSERT_TRUE(usb_write({0x55, 0x0D, 0x87}));
  EXPECT_EQ(usb_read(1, 500), Bytes{0x06});
  ASSERT_TRUE(usb_write({0x55, 0x0D, 0x87}, "USB002"));
  EXPECT_TRUE(usb_read(1, 300, "USB002").empty());
  EXPECT_EQ(sim_hex_to_printer(second.log()), "1B6953550D87");
  EXPECT_EQ(sim_hex_from_printer(second.log()), "");
  EXPECT_EQ(sim_hex_to_printer(sim_log()), "550D87");
  EXPECT_EQ(sim_hex_from_printer(sim_log()), "06");
}

} // namespace
