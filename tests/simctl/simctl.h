// simctl: steers the simulated VX-318 from a test program and reads its wire
// log. The test harness (scripts/e2e-shard.sh under Wine,
// scripts/native-shard.sh natively) starts one simulator per test program
// and sets VX318SIM_CONTROL=host:port (its first printer's control port) and
// VX318SIM_USB (for tgfilo.dll), or natively the links to its two
// pseudo-terminals. The free functions steer that first printer; a
// SimPrinter steers another of the same simulator, reached over USB by its
// own port name. Every function connects on first use and keeps the one
// connection; none throws.
//
//   sim_reset();                         // factory values, faults off, log empty
//   sim_set("autosleep_off", 18);        // any key below
//   sim_fault("split 1,3 100");          // pieces at offsets 1 and 3, 100 ms apart
//   ... drive the product ...
//   std::vector<WireChunk> log = sim_log();
//   EXPECT_GE(sim_time_of(log, "550D87") - sim_time_of(log, "550D0712"), 500);
//   EXPECT_EQ(sim_get("commits"), "1");
//
// Keys (SET and GET; numbers accept 0x..., GET gives decimal):
//   model       16-bit model code in status bytes 3 and 4 (factory 0x0318 = 792)
//   version     three characters answered to 55 0E 01 (factory "105")
//   gate        byte answered to 55 0E 00 (factory 1)
//   cmdmode     1 once 1B 69 61 01 came (the printer takes 0x55 commands anyway)
//   devname     item 0x00 text (factory "VX318-0A1B"); the rest of the line, raw,
//               at most 255 bytes
//   pincode     item 0x01 text (factory "1234"), as devname
//   pinstate    item 0x09 (factory 1)
//   autosleep   item 0x06 (factory 30)
//   autosleep_off item 0x07 (factory 6)
//   shared      item 0x08, 3 x discoverability + power save mode (factory 4)
//   powersave, devicefind  the two halves of item 0x08
//   address     item 0x04, six hex bytes, GET gives 00:1B:2C:3D:4E:5F
//   cmdsys      0x0B group item 0x0B (factory 1)
//   poweroff    0x0B group item 0x0D (factory 60)
//   commits     count of 55 0D 03 received;  resets  count of 55 0D 02
//   version takes any text of up to 32 characters, "" included; the reply is
//   that text padded with zero bytes to 32.
//   line        (GET only) "open" while any program holds the serial line,
//               "closed" once the last handle on it is gone; RESET keeps it
//
// Faults (sim_fault("NAME ARGS"); sim_fault("NAME off") ends one, sim_clear_faults() all):
//   silent               no reply to anything
//   delay MS             the status reply comes MS ms late
//   delayonce MS         only the next status reply comes MS ms late
//   prefix HEX           these bytes come before the status reply's frame mark
//   short N              only the first N bytes of the status reply
//   split P1,P2,.. GAP   every reply cut at these offsets, GAP ms between pieces
//   noversion | nogate   55 0E 01 | 55 0E 00 unanswered
//   versionshort N       only the first N bytes of the reply to 55 0E 01
//   readback ITEM HEX    reads of ITEM answer these raw bytes (for texts: the
//                        length byte too, e.g. "20" and 32 bytes for a length of 32)
//   ignore ITEM          sets of ITEM change nothing
//   noreply ITEM         reads of ITEM are not answered
//   usbwritelimit N      a USB write takes only N bytes, then fails at its timeout
//   ITEM is one of devname pincode pinstate autosleep autosleep_off shared
//   address cmdsys poweroff. The serial side and the USB pseudo-terminal have
//   no write-limit fault: a pty buffers whatever is written to it.
//
// Wire log: one chunk per read or write as it happened, times in ms since the
// last sim_reset() or sim_log_clear(). For USB, bytes from the printer are
// logged when a tgfilo read takes them, or when they go out on the USB
// pseudo-terminal. Each printer has a log of its own.
//
//   SimPrinter second("USB002");         // reached by tgfilo.dll on USB002
//   second.set("devname", "Back Office");
//   ... a queue on USB002 reads it; the first printer sees none of it ...
//   second.log();
#pragma once

#include <memory>
#include <string>
#include <vector>

enum SimTransport { SIM_SERIAL, SIM_USB, SIM_ANY };

struct WireChunk {
  long time_ms;
  bool to_printer;
  SimTransport transport;
  std::vector<unsigned char> bytes;
};

struct SimControl;

// One printer of the simulator and its control connection.
class SimPrinter {
public:
  // The first printer, the one the harness started: it answers every USB
  // port name that no other printer took.
  SimPrinter();
  // The printer on USB_PORT (USB002, ...), made when there is none, with a
  // serial line of its own that each of LINKS (paths such as
  // $WINEPREFIX/dosdevices/com7) is made to point at; one made before is
  // taken as it is.
  explicit SimPrinter(const std::string &usb_port, const std::vector<std::string> &links = {});
  ~SimPrinter();
  SimPrinter(const SimPrinter &) = delete;
  SimPrinter &operator=(const SimPrinter &) = delete;

  // The path of its serial line's far end, "" when the simulator did not
  // make the printer.
  const std::string &pty() const { return pty_; }
  // Its USB side's pseudo-terminal, when the simulator runs with --usb-pty.
  const std::string &usb_pty() const { return usb_pty_; }

  // As the free functions below, on this printer.
  bool command(const std::string &line, std::vector<std::string> *lines = nullptr);
  bool set(const std::string &key, const std::string &value);
  bool set(const std::string &key, long value);
  std::string get(const std::string &key);
  long get_number(const std::string &key);
  bool fault(const std::string &fault_and_args);
  bool clear_faults();
  bool reset();
  bool log_clear();
  long time();
  std::vector<WireChunk> log();

private:
  std::unique_ptr<SimControl> control_;
  std::string pty_;
  std::string usb_pty_;
};

// Sends one control line. True on "OK"; lines gets the reply lines before it,
// or the "ERR ..." line on an error.
bool sim_command(const std::string &line, std::vector<std::string> *lines = nullptr);

bool sim_set(const std::string &key, const std::string &value);
bool sim_set(const std::string &key, long value);
// The value, or "" when the simulator cannot be reached or the key is unknown.
std::string sim_get(const std::string &key);
long sim_get_number(const std::string &key);   // -1 on failure
bool sim_fault(const std::string &fault_and_args);
bool sim_clear_faults();
bool sim_reset();
bool sim_log_clear();
long sim_time();                                // now on the log's clock, -1 on failure

std::vector<WireChunk> sim_log();

// All bytes one way on a transport, concatenated, as upper-case hex ("1B6953...").
std::string sim_hex_to_printer(const std::vector<WireChunk> &log, SimTransport t = SIM_ANY);
std::string sim_hex_from_printer(const std::vector<WireChunk> &log, SimTransport t = SIM_ANY);

// When the nth (from 0) occurrence of the bytes in hex (spaces allowed) began
// to reach the printer, or -1. Found across chunk boundaries.
long sim_time_of(const std::vector<WireChunk> &log, const std::string &hex, int nth = 0, SimTransport t = SIM_ANY);
// How often those bytes reached the printer.
int sim_count(const std::vector<WireChunk> &log, const std::string &hex, SimTransport t = SIM_ANY);

std::string sim_hex(const std::vector<unsigned char> &bytes);
