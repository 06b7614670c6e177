/*
 * Tests the command parser, the faults, the control commands and the wire log without sockets or a
 * real clock. Commands are written as hex and fed in with a chosen time, and the replies are
 * compared as hex or by their due times. Most tables build a fresh Printer or Sim for each row, so
 * that one row's settings cannot colour the next. Tests that call printer_feed see the printer's
 * own timing, while those that go through sim_input also see the outbox and the log.
 */
#include "printer.h"
#include "sim.h"

#include <gtest/gtest.h>

namespace {

// Takes digit pairs without spaces; a single digit left at the end is ignored.
Bytes from_hex(const std::string &hex) {
  Bytes b;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) b.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return b;
}

// Joining the pieces hides where a reply was cut and when each part is due, so tests of cuts and
// delays look at the pieces themselves.
std::string replies_hex(const std::vector<Piece> &pieces) {
  std::string out;
  for (const Piece &p : pieces) out += hex(p.bytes);
  return out;
}

std::string feed_hex(Printer &p, const std::string &in, int64_t now = 0) {
  return replies_hex(printer_feed(p, USB, from_hex(in), now));
}

// Built with the same status_block that the printer uses, so it cannot reveal a wrong block by
// itself; the first test therefore checks the leading bytes against a literal.
std::string status_hex(uint16_t model) {
  Settings s = factory_settings();
  s.model = model;
  return hex(status_block(s));
}

// Two digits make a byte: 58 zeros fill the 29 bytes after a three-character version, 62 the 31
// bytes after the gate byte. Both must stand above EXCHANGES, whose initialisers use them.
const std::string ZEROS29 = std::string(58, '0');
const std::string ZEROS31 = std::string(62, '0');

struct Exchange {
  const char *command;
  std::string reply;
};

// Replies assume factory settings. The cut-stream test sends most rows to one printer in this
// order, so a read must come before a set that changes its value: 550D86 expects 1E and stands
// ahead of 550D0612.
const Exchange EXCHANGES[] = {
    {"1B6953", status_hex(0x0318)},
    {"1B696101", ""},
    {"550D80", "0A" + hex(Bytes{'V', 'X', '3', '1', '8', '-', '0', 'A', '1', 'B'})},
    {"550D81", "0431323334"},
    {"550D84", "001B2C3D4E5F"},
    {"550D86", "1E"},
    {"550D87", "06"},
    {"550D88", "04"},
    {"550D89", "01"},
    {"550B040B", "01"},
    {"550B040D", "3C"},
    {"550E01", "313035" + ZEROS29},
    {"550E00", "01" + ZEROS31},
    {"550D03", ""},
    {"550D0612", ""},
    {"550B030D", ""},           // incomplete: waits for its value byte
    {"550B040C", ""},           // an item the printer does not have
    {"550D85", ""},
    {"12345678", ""},
};

TEST(Printer, AnswersEveryCommandWithItsBytes) {
  Printer status;
  std::string block = feed_hex(status, "1B6953");
  EXPECT_EQ(block.size(), 64u);
  // Written out by hand: the fixed bytes 80 20 42, then model 0x0318 low byte first.
  EXPECT_EQ(block.substr(0, 10), "8020421803");
  for (const Exchange &e : EXCHANGES) {
    Printer p;
    EXPECT_EQ(feed_hex(p, e.command), e.reply) << e.command;
  }
}

// One stream of commands is fed in slices of one to seven bytes. The small slices cut inside
// commands, the larger ones also join the end of one to the start of the next. The clock stays at
// 0, so no half command goes stale.
TEST(Printer, ParsesCommandsCutAtAnyByte) {
  std::string stream, expected;
  for (const Exchange &e : EXCHANGES) {
    if (std::string(e.command).rfind("55", 0) != 0 && std::string(e.command).rfind("1B", 0) != 0) continue;
    // With a command behind it, this one would take that command's 55 as its missing value byte.
    if (std::string(e.command) == "550B030D") continue;
    stream += e.command;
    expected += e.reply;
  }
  Bytes all = from_hex(stream);
  for (size_t piece = 1; piece <= 7; ++piece) {
    Printer p;
    std::string got;
    for (size_t at = 0; at < all.size(); at += piece)
      got += replies_hex(printer_feed(p, SERIAL, Bytes(all.begin() + at, all.begin() + std::min(all.size(), at + piece)), 0));
    EXPECT_EQ(got, expected) << "pieces of " << piece;
  }
}

// 00 FF is skipped, 1B 00 is no command, 55 0D 87 answers 06, 1B 69 99 and 55 0F are dropped, and
// 55 0D 86 answers 1E.
TEST(Printer, ResyncsOnTheNextCommandAfterJunk) {
  Printer p;
  EXPECT_EQ(feed_hex(p, "00FF1B00550D871B6999550F550D86"), "061E");
}

// The 2000 ms pause exceeds the limit of 1000. Had the half set survived, the 55 of the read would
// have become its value, leaving autosleep at 0x55 and the read unanswered.
TEST(Printer, DropsAHalfCommandThatWentStale) {
  Printer p;
  EXPECT_EQ(feed_hex(p, "550D06", 0), "");
  EXPECT_EQ(feed_hex(p, "550D86", 2000), "1E");
  EXPECT_EQ(p.settings.autosleep, 30);
}

// Set and read go in as one input, so the set must have taken effect before the next command is
// parsed. In the row with four characters after length 05, the 55 of the read counts as the fifth,
// and the remaining 0D 80 starts no command. Length 00 empties the name, which then reads back as
// a lone 00.
TEST(Printer, SetsApplyAtOnceAndReadBack) {
  struct Case {
    const char *set, *read, *reply;
  } cases[] = {
      {"550D0712", "550D87", "12"},       {"550D06FF", "550D86", "FF"},
      {"550D0802", "550D88", "02"},       {"550D0900", "550D89", "00"},
      {"550B030DC8", "550B040D", "C8"},   {"550B030B03", "550B040B", "03"},
      {"550D000541424344", "550D80", ""}, // incomplete text: no reply yet
      {"550D00054142434445", "550D80", "054142434445"},
      {"550D010439383736", "550D81", "0439383736"},
      {"550D0000", "550D80", "00"},
  };
  for (const Case &c : cases) {
    Printer p;
    EXPECT_EQ(feed_hex(p, std::string(c.set) + c.read), c.reply) << c.set;
  }
}

// The first read is answered while cmdmode is still false, which shows that items do not depend on
// the switch.
TEST(Printer, ModeSwitchIsRecordedAndNotRequired) {
  Printer p;
  EXPECT_EQ(feed_hex(p, "550D87"), "06");
  EXPECT_FALSE(p.settings.cmdmode);
  feed_hex(p, "1B696101");
  EXPECT_TRUE(p.settings.cmdmode);
  feed_hex(p, "1B696100");
  EXPECT_FALSE(p.settings.cmdmode);
}

// The long input moves each settable item off its factory value and commits twice. After 55 0D 02
// the reads must give the factory values again; the address, which has no set command, is read
// along with them.
TEST(Printer, FactoryResetRestoresEveryItemAndCommitsAreCounted) {
  Printer p;
  feed_hex(p, "550D000141550D010131550D0900550D0601550D0700550D0805550B030B00550B030D00550D03550D03");
  EXPECT_EQ(p.commits, 2);
  EXPECT_EQ(p.settings.devname, "A");
  feed_hex(p, "550D02");
  Settings f = factory_settings();
  EXPECT_EQ(p.resets, 1);
  EXPECT_EQ(hex(Bytes(p.settings.devname.begin(), p.settings.devname.end())), hex(Bytes(f.devname.begin(), f.devname.end())));
  EXPECT_EQ(feed_hex(p, "550D80550D81550D84550D86550D87550D88550D89550B040B550B040D"),
            "0A" + hex(Bytes(f.devname.begin(), f.devname.end())) + "0431323334" + "001B2C3D4E5F" + "1E060401" + "013C");
}

// The byte is 3 x devicefind + powersave, so setting one half must keep the other: 4 is 1 and 1,
// and powersave 2 makes it 3 + 2 = 5. From 2, which is 0 and 2, devicefind 1 also gives 5.
TEST(Control, SharedByteHalvesRebuildTheByte) {
  struct Case {
    int shared;
    const char *key, *value;
    int expected;
  } cases[] = {
      {4, "powersave", "2", 5}, {4, "devicefind", "0", 1}, {2, "devicefind", "1", 5},
      {0, "powersave", "1", 1}, {5, "devicefind", "0", 2}, {3, "powersave", "0", 3},
  };
  for (const Case &c : cases) {
    Sim sim;
    sim.printer.settings.shared = static_cast<uint8_t>(c.shared);
    EXPECT_EQ(sim_control(sim, std::string("SET ") + c.key + " " + c.value, 0), "OK\n");
    EXPECT_EQ(sim.printer.settings.shared, c.expected) << c.shared << " " << c.key;
  }
  // A fresh Sim starts from the factory byte 4, so both halves read 1.
  Sim sim;
  EXPECT_EQ(sim_control(sim, "GET powersave", 0), "1\nOK\n");
  EXPECT_EQ(sim_control(sim, "GET devicefind", 0), "1\nOK\n");
  sim.printer.settings.shared = 2;
  EXPECT_EQ(sim_control(sim, "GET powersave", 0), "2\nOK\n");
  EXPECT_EQ(sim_control(sim, "GET devicefind", 0), "0\nOK\n");
}

// The forms may differ between SET and GET: a hex model comes back in decimal, an address in
// capitals. The space at the end of the name must survive. The rows share one Sim, because the
// checks below read the model, version and gate they leave behind.
TEST(Control, SetsAndGetsEveryKind) {
  Sim sim;
  struct Case {
    const char *set, *get, *reply;
  } cases[] = {
      {"SET model 0x1234", "GET model", "4660\nOK\n"},
      {"SET devname My Printer ", "GET devname", "My Printer \nOK\n"},
      {"SET address 01:02:03:0a:0b:0c", "GET address", "01:02:03:0A:0B:0C\nOK\n"},
      {"SET version 099", "GET version", "099\nOK\n"},
      {"SET version /9", "GET version", "/9\nOK\n"},
      {"SET gate 0", "GET gate", "0\nOK\n"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(sim_control(sim, c.set, 0), "OK\n") << c.set;
    EXPECT_EQ(sim_control(sim, c.get, 0), c.reply) << c.get;
  }
  // Digits 6 to 9 are bytes 3 and 4, where 0x1234 appears as 34 12.
  EXPECT_EQ(feed_hex(sim.printer, "1B6953").substr(6, 4), "3412");
  // The longest text a length byte can announce, and no longer.
  const std::string longest(255, 'n');
  EXPECT_EQ(sim_control(sim, "SET devname " + longest, 0), "OK\n");
  EXPECT_EQ(feed_hex(sim.printer, "550D80"), "FF" + hex(Bytes(255, 'n')));
  // One character more would not fit the length byte, so the command must be refused.
  EXPECT_EQ(sim_control(sim, "SET pincode " + longest + "n", 0).rfind("ERR", 0), 0u);
  EXPECT_EQ(feed_hex(sim.printer, "550E01550E00"), "2F39" + ZEROS29 + "00" + "00" + ZEROS31);
  // An empty version is allowed and is still answered, with 32 zero bytes.
  EXPECT_EQ(sim_control(sim, "SET version ", 0), "OK\n");
  EXPECT_EQ(feed_hex(sim.printer, "550E01"), "00" + ZEROS31);
  // The last version has 33 characters, one more than the reply holds. Only the start of the
  // answer is compared, so the wording of an error may change freely.
  for (const char *bad : {"SET gate 256", "SET nosuch 1", "SET address 0102", "GET nosuch", "FAULT nosuch", "BOGUS",
                          "FAULT split x 10", "FAULT readback nosuch 00", "FAULT delay -5",
                          "FAULT noreply nosuch", "SET version 123456789012345678901234567890123"})
    EXPECT_EQ(sim_control(sim, bad, 0).rfind("ERR", 0), 0u) << bad;
}

// Commands are fed at time 1000, so a due time of 1300 means 300 ms late. An empty due list means
// that no piece may come at all.
struct FaultCase {
  const char *fault;
  const char *command;
  std::vector<int64_t> due;   // of each piece
  std::string reply;
};

// Several rows show where a fault stops: delay leaves an item reply on time, and split points 1
// and 40 both miss a one-byte reply. In the late row the pieces keep the order of the commands
// although the first is due at 1700 and the second at 1000.
TEST(Faults, ShapeTheReplies) {
  std::string status = status_hex(0x0318);
  const FaultCase cases[] = {
      {"silent", "1B6953550D87", {}, ""},
      {"delay 300", "1B6953", {1300}, status},
      {"delay 300", "550D87", {1000}, "06"},
      {"prefix 00 00", "1B6953", {1000}, "0000" + status},
      {"short 31", "1B6953", {1000}, status.substr(0, 62)},
      {"split 1,3 100", "1B6953", {1000, 1100, 1200}, status},
      {"split 1,40 50", "550D86", {1000}, "1E"},
      {"noversion", "550E01550E00", {1000}, "01" + ZEROS31},
      {"nogate", "550E01550E00", {1000}, "313035" + ZEROS29},
      {"versionshort 2", "550E01550E00", {1000, 1000}, "3130" "01" + ZEROS31},
      {"versionshort 0", "550E01550E00", {1000}, "01" + ZEROS31},
      {"delayonce 300", "1B6953", {1300}, status},
      {"readback autosleep 1F", "550D86", {1000}, "1F"},
      {"readback devname 20", "550D80", {1000}, "20"},
      {"ignore autosleep_off", "550D0712550D87", {1000}, "06"},
      {"noreply shared", "550D88550D87550D88", {1000}, "06"},
      {"late poweroff 700", "550B040D550D86", {1700, 1000}, "3C1E"},
  };
  for (const FaultCase &c : cases) {
    Sim sim;
    ASSERT_EQ(sim_control(sim, std::string("FAULT ") + c.fault, 0), "OK\n") << c.fault;
    std::vector<Piece> pieces = printer_feed(sim.printer, SERIAL, from_hex(c.command), 1000);
    std::vector<int64_t> due;
    for (const Piece &p : pieces) due.push_back(p.due_ms);
    EXPECT_EQ(due, c.due) << c.fault;
    EXPECT_EQ(replies_hex(pieces), c.reply) << c.fault;
    EXPECT_EQ(sim_control(sim, "CLEAR", 0), "OK\n");
    // After CLEAR the same printer must give a plain status block again, so no fault may outlive
    // it.
    EXPECT_EQ(replies_hex(printer_feed(sim.printer, SERIAL, from_hex("1B6953"), 0)), status) << c.fault;
  }
}

// The status block is due at 50 and is cut after one byte, so its other 31 bytes wait until 150.
// printer_feed makes the item reply due at 0, and sim_input has to raise that to 150 to keep the
// order on the line.
TEST(Faults, SplitPiecesOfTheFrameMarkKeepTheirOrder) {
  Sim sim;
  sim_control(sim, "FAULT split 1 100", 0);
  sim_control(sim, "FAULT delay 50", 0);
  sim_input(sim, SERIAL, from_hex("1B6953550D87"), 0);
  ASSERT_EQ(sim.outbox[SERIAL].size(), 3u);
  EXPECT_EQ(hex(sim.outbox[SERIAL][0].bytes), "80");
  EXPECT_EQ(sim.outbox[SERIAL][1].due_ms, 150);
  // The one-byte reply is due at once but must not overtake the status block.
  EXPECT_EQ(sim.outbox[SERIAL][2].due_ms, 150);
}

// The first request at 0 takes the 2500 ms with it; the second at 100 is due at once. Calling
// printer_feed directly keeps the outbox's ordering out of these times.
TEST(Faults, DelayOnceMakesOnlyTheNextStatusReplyLate) {
  Sim sim;
  ASSERT_EQ(sim_control(sim, "FAULT delayonce 2500", 0), "OK\n");
  std::vector<int64_t> due;
  for (int64_t now : {0, 100})
    for (const Piece &p : printer_feed(sim.printer, USB, from_hex("1B6953"), now)) due.push_back(p.due_ms);
  EXPECT_EQ(due, (std::vector<int64_t>{2500, 100}));
}

// Two opens and one close leave one holder, so the line still counts as open. RESET must not touch
// that count, because it follows handles that other programs hold, not a printer setting.
TEST(Control, LineIsOpenWhileAnyoneHoldsIt) {
  Sim sim;
  EXPECT_EQ(sim_control(sim, "GET line", 0), "closed\nOK\n");
  sim_line_event(sim, +1);
  sim_line_event(sim, +1);
  sim_line_event(sim, -1);
  EXPECT_EQ(sim_control(sim, "GET line", 0), "open\nOK\n");
  EXPECT_EQ(sim_control(sim, "RESET", 0), "OK\n");
  EXPECT_EQ(sim_control(sim, "GET line", 0), "open\nOK\n");
  sim_line_event(sim, -1);
  EXPECT_EQ(sim_control(sim, "GET line", 0), "closed\nOK\n");
}

// The version is answered again while the gate request stays unanswered.
TEST(Faults, OneFaultSwitchesOffAlone) {
  Sim sim;
  sim_control(sim, "FAULT noversion", 0);
  sim_control(sim, "FAULT nogate", 0);
  sim_control(sim, "FAULT noversion off", 0);
  EXPECT_EQ(feed_hex(sim.printer, "550E01550E00"), "313035" + ZEROS29);
}

// Two chunks of one command stay two log lines, each with its own time. LOGCLEAR at 100 also moves
// the zero point, so input at 130 is logged as 30 and TIME at 150 gives 50.
TEST(WireLog, KeepsChunksAndClearsWithTheirClock) {
  Sim sim;
  sim_input(sim, SERIAL, from_hex("1B69"), 10);
  sim_input(sim, SERIAL, from_hex("53"), 12);
  sim_log_output(sim, SERIAL, from_hex("8020"), 15);
  sim_input(sim, USB, from_hex("550D87"), 20);
  EXPECT_EQ(sim_control(sim, "LOG", 30), "10 to serial 1B69\n12 to serial 53\n15 from serial 8020\n20 to usb 550D87\nOK\n");
  EXPECT_EQ(sim_control(sim, "LOGCLEAR", 100), "OK\n");
  sim_input(sim, USB, from_hex("550D86"), 130);
  EXPECT_EQ(sim_control(sim, "LOG", 140), "30 to usb 550D86\nOK\n");
  EXPECT_EQ(sim_control(sim, "TIME", 150), "50\nOK\n");
}

// The read at 5 is swallowed by the silent fault and the one at 6 is answered, which leaves one
// piece waiting. RESET must throw away that piece too, or an answer from before it would reach the
// next test.
TEST(Control, ResetRestoresFactoryValuesFaultsAndLog) {
  Sim sim;
  sim_control(sim, "SET autosleep 9", 0);
  sim_control(sim, "FAULT silent", 0);
  sim_input(sim, USB, from_hex("550D86"), 5);
  sim_control(sim, "FAULT silent off", 0);
  sim_input(sim, USB, from_hex("550D86"), 6);
  ASSERT_EQ(sim.outbox[USB].size(), 1u);
  EXPECT_EQ(sim_control(sim, "RESET", 10), "OK\n");
  EXPECT_TRUE(sim.outbox[USB].empty());
  EXPECT_EQ(sim_control(sim, "LOG", 10), "OK\n");
  EXPECT_EQ(sim_control(sim, "GET autosleep", 10), "30\nOK\n");
  EXPECT_EQ(feed_hex(sim.printer, "550D86"), "1E");
}

} // namespace
