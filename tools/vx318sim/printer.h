// The simulated VX-318: its stored settings, the command parser for the bytes
// that reach it, and the faults a test can switch on to make it misbehave.
// Pure logic with the clock passed in, so that the self-tests can drive it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

enum Transport { SERIAL = 0, USB = 1 };

struct Settings {
  uint16_t model;
  std::string version;       // the version reply's text, three ASCII digits on a sound printer
  uint8_t gate;              // apply-gate byte of the 0x0E 00 reply
  bool cmdmode;              // set by 1B 69 61 01, cleared by 1B 69 61 00
  std::string devname;       // item 0x00
  std::string pincode;       // item 0x01
  uint8_t pinstate;          // item 0x09
  uint8_t autosleep;         // item 0x06
  uint8_t autosleep_off;     // item 0x07
  uint8_t shared;            // item 0x08: 3 x discoverability + power save mode
  Bytes address;             // item 0x04, six bytes
  uint8_t cmdsys;            // 0x0B group item 0x0B
  uint8_t poweroff;          // 0x0B group item 0x0D
};

Settings factory_settings();

struct Faults {
  bool silent = false;
  int status_delay_ms = 0;
  int status_delay_once_ms = 0;     // only the next status reply is late
  Bytes status_prefix;
  int status_short = -1;            // bytes of the status reply sent, -1 = all
  std::vector<int> split_points;    // offsets into every reply
  int split_gap_ms = 0;
  bool no_version = false;
  int version_short = -1;           // bytes of the version reply sent, -1 = all
  bool no_gate = false;
  std::map<std::string, Bytes> readback;  // item key -> raw reply bytes
  std::map<std::string, bool> ignore_set; // item key -> sets dropped
  std::map<std::string, bool> no_reply;   // item key -> reads unanswered
  std::map<std::string, int> late_ms;     // item key -> reads answered this late
  int usb_write_limit = -1;         // bytes a USB write accepts, -1 = all
};

// One piece of a reply, due on its transport at a given time.
struct Piece {
  Transport transport;
  int64_t due_ms;
  Bytes bytes;
};

struct Printer {
  Settings settings = factory_settings();
  Faults faults;
  int commits = 0;
  int resets = 0;
  Bytes pending[2];          // unparsed bytes per transport
  int64_t last_input_ms[2] = {0, 0};
};

// Feeds bytes that arrived on a transport; returns the reply pieces in order.
std::vector<Piece> printer_feed(Printer &p, Transport t, const Bytes &in, int64_t now_ms);

// The 32 status bytes as the printer would send them without faults.
Bytes status_block(const Settings &s);

// Factory values, faults off, parser buffers emptied.
void printer_reset(Printer &p);

// The one-byte item of that key, or null.
uint8_t *byte_setting(Settings &s, const std::string &key);

// Item keys that name a readable/settable item, for the per-item faults.
bool is_item_key(const std::string &key);
