/*
 * Turns the bytes that reach the simulated printer into timed reply pieces. printer_feed adds them
 * to the buffer of their transport and hands the front of it to parse_one, which picks a parser by
 * the lead byte and the group byte. The parsers change the settings at once and queue replies, and
 * the queue is then delayed, altered and cut as the faults demand. The two transports share
 * settings and faults but keep separate buffers, so a half command on one cannot mix with bytes
 * from the other.
 */
#include "printer.h"

#include <algorithm>

namespace {

// A command left half-sent for this long is dropped, as the printer's own
// receive timer would, so that a cut-off write cannot swallow later commands.
const int64_t STALE_INPUT_MS = 1000;

// NEED_MORE keeps the buffer as it is until more bytes come, DONE means that used holds the
// command's length, and UNKNOWN makes the caller skip one byte and search on.
enum Parse { NEED_MORE, DONE, UNKNOWN };

// is_status marks the reply that the delay, prefix and short faults apply to; late_ms carries the
// delay of a single item.
struct Reply {
  Bytes bytes;
  bool is_status = false;
  int64_t late_ms = 0;
};

const char *const ITEM_KEYS[] = {"devname", "pincode", "pinstate", "autosleep", "autosleep_off",
                                 "shared",  "address", "cmdsys",   "poweroff"};

// Serves sets and reads alike: a read passes its item byte with the high bit removed. Null means
// the group has no such item.
const char *item0d_key(uint8_t item) {
  switch (item) {
  case 0x00: return "devname";
  case 0x01: return "pincode";
  case 0x04: return "address";
  case 0x06: return "autosleep";
  case 0x07: return "autosleep_off";
  case 0x08: return "shared";
  case 0x09: return "pinstate";
  default: return nullptr;
  }
}

const char *item0b_key(uint8_t item) {
  switch (item) {
  case 0x0B: return "cmdsys";
  case 0x0D: return "poweroff";
  default: return nullptr;
  }
}

// The length goes into one byte, so the text may have at most 255 characters; 256 would announce
// 0.
Bytes text_reply(const std::string &text) {
  Bytes r(text.size() + 1);
  r[0] = static_cast<uint8_t>(text.size());
  std::copy(text.begin(), text.end(), r.begin() + 1);
  return r;
}

// The key must come from item0d_key or item0b_key, since byte_setting's result is used without a
// null check.
Bytes item_reply(Settings &s, const std::string &key) {
  if (key == "devname") return text_reply(s.devname);
  if (key == "pincode") return text_reply(s.pincode);
  if (key == "address") return s.address;
  return Bytes{*byte_setting(s, key)};
}

Bytes padded32(Bytes head) {
  head.resize(32, 0);
  return head;
}

// A text arrives here without its length byte and may be empty, while a one-byte item needs at
// least one byte in value.
void set_item(Printer &p, const std::string &key, const Bytes &value) {
  if (p.faults.ignore_set.count(key)) return;
  if (key == "devname") p.settings.devname.assign(value.begin(), value.end());
  else if (key == "pincode") p.settings.pincode.assign(value.begin(), value.end());
  else if (uint8_t *b = byte_setting(p.settings, key)) *b = value[0];
}

// A noreply fault wins over readback and late. A readback value replaces the whole reply, for a
// text item its length byte too.
void read_item(Printer &p, const std::string &key, std::vector<Reply> &out) {
  if (p.faults.no_reply.count(key)) return;
  auto over = p.faults.readback.find(key);
  auto late = p.faults.late_ms.find(key);
  out.push_back({over != p.faults.readback.end() ? over->second : item_reply(p.settings, key), false,
                 late != p.faults.late_ms.end() ? late->second : 0});
}

// Group 0x0D: 55 0D ii [value].
Parse parse_0d(Printer &p, const Bytes &b, size_t &used, std::vector<Reply> &out) {
  if (b.size() < 3) return NEED_MORE;
  uint8_t item = b[2];
  if (item == 0x00 || item == 0x01) {
    // The length byte decides where the command ends: 55 0D 00 05 needs five more bytes, so used
    // becomes 9.
    if (b.size() < 4 || b.size() < 4u + b[3]) return NEED_MORE;
    used = 4u + b[3];
    set_item(p, item0d_key(item), Bytes(b.begin() + 4, b.begin() + used));
    return DONE;
  }
  // Sets have already taken effect when a commit arrives, so a commit is just counted. A factory
  // reset also clears cmdmode but leaves the faults and both counters' earlier values in place.
  if (item == 0x02 || item == 0x03) {
    used = 3;
    if (item == 0x02) {
      p.settings = factory_settings();
      ++p.resets;
    } else {
      ++p.commits;
    }
    return DONE;
  }
  if (item >= 0x06 && item <= 0x09) {
    if (b.size() < 4) return NEED_MORE;
    used = 4;
    set_item(p, item0d_key(item), Bytes{b[3]});
    return DONE;
  }
  // The high bit makes it a read: 0x86 asks for item 0x06. 0x85 has no key and is skipped as junk.
  const char *key = (item & 0x80) ? item0d_key(item & 0x7F) : nullptr;
  if (!key) return UNKNOWN;
  used = 3;
  read_item(p, key, out);
  return DONE;
}

// Group 0x0B: 55 0B 03 ii vv (set) and 55 0B 04 ii (read).
Parse parse_0b(Printer &p, const Bytes &b, size_t &used, std::vector<Reply> &out) {
  if (b.size() < 3) return NEED_MORE;
  if (b[2] != 0x03 && b[2] != 0x04) return UNKNOWN;
  size_t len = b[2] == 0x03 ? 5 : 4;
  if (b.size() < len) return NEED_MORE;
  used = len;
  const char *key = item0b_key(b[3]);
  // The length is known even for an item the printer lacks, so the command is swallowed whole and
  // stays unanswered.
  if (!key) return DONE;
  if (b[2] == 0x03) set_item(p, key, Bytes{b[4]});
  else read_item(p, key, out);
  return DONE;
}

Parse parse_0e(Printer &p, const Bytes &b, size_t &used, std::vector<Reply> &out) {
  if (b.size() < 3) return NEED_MORE;
  if (b[2] != 0x00 && b[2] != 0x01) return UNKNOWN;
  used = 3;
  if (b[2] == 0x01 && !p.faults.no_version) {
    // Padding comes before the cut, so a versionshort above the text's length still sends zeros: 5
    // gives 31 30 35 00 00.
    Bytes reply = padded32(Bytes(p.settings.version.begin(), p.settings.version.end()));
    if (p.faults.version_short >= 0 && p.faults.version_short < static_cast<int>(reply.size()))
      reply.resize(p.faults.version_short);
    // Cut to zero bytes, the version goes unanswered instead of queueing an empty piece.
    if (!reply.empty()) out.push_back({reply});
  }
  if (b[2] == 0x00 && !p.faults.no_gate) out.push_back({padded32(Bytes{p.settings.gate})});
  return DONE;
}

Parse parse_esc(Printer &p, const Bytes &b, size_t &used, std::vector<Reply> &out) {
  if (b.size() < 2) return NEED_MORE;
  if (b[1] != 0x69) return UNKNOWN;
  if (b.size() < 3) return NEED_MORE;
  if (b[2] == 0x53) {
    used = 3;
    out.push_back({status_block(p.settings), true});
    return DONE;
  }
  if (b[2] != 0x61) return UNKNOWN;
  if (b.size() < 4) return NEED_MORE;
  used = 4;
  p.settings.cmdmode = b[3] != 0;
  return DONE;
}

// Expects a buffer that resync has lined up: it is not empty and begins with 1B or 55, so what is
// not 1B is taken as 55.
Parse parse_one(Printer &p, const Bytes &b, size_t &used, std::vector<Reply> &out) {
  if (b[0] == 0x1B) return parse_esc(p, b, used, out);
  if (b.size() < 2) return NEED_MORE;
  switch (b[1]) {
  case 0x0D: return parse_0d(p, b, used, out);
  case 0x0B: return parse_0b(p, b, used, out);
  case 0x0E: return parse_0e(p, b, used, out);
  default: return UNKNOWN;
  }
}

// Drops bytes up to the next one that can begin a command.
void resync(Bytes &b, size_t from) {
  auto next = std::find_if(b.begin() + from, b.end(), [](uint8_t c) { return c == 0x1B || c == 0x55; });
  b.erase(b.begin(), next);
}

// The cut comes before the prefix, so status_short counts status bytes alone: 31 with a two-byte
// prefix sends 33 bytes.
Bytes shape_status(const Faults &f, Bytes block) {
  if (f.status_short >= 0 && f.status_short < static_cast<int>(block.size())) block.resize(f.status_short);
  block.insert(block.begin(), f.status_prefix.begin(), f.status_prefix.end());
  return block;
}

// Points that do not rise or lie outside the reply are skipped and add no gap. Points 1 and 3 with
// a gap of 100 turn 32 bytes due at 1000 into 1, 2 and 29 bytes due at 1000, 1100 and 1200.
void cut_into_pieces(const Faults &f, Transport t, int64_t due, const Bytes &bytes, std::vector<Piece> &out) {
  size_t start = 0;
  for (int point : f.split_points) {
    if (point <= static_cast<int>(start) || point >= static_cast<int>(bytes.size())) continue;
    out.push_back({t, due, Bytes(bytes.begin() + start, bytes.begin() + point)});
    start = point;
    due += f.split_gap_ms;
  }
  out.push_back({t, due, Bytes(bytes.begin() + start, bytes.end())});
}

} // namespace

uint8_t *byte_setting(Settings &s, const std::string &key) {
  if (key == "pinstate") return &s.pinstate;
  if (key == "autosleep") return &s.autosleep;
  if (key == "autosleep_off") return &s.autosleep_off;
  if (key == "shared") return &s.shared;
  if (key == "cmdsys") return &s.cmdsys;
  if (key == "poweroff") return &s.poweroff;
  return nullptr;
}

Settings factory_settings() {
  Settings s;
  s.model = 0x0318;
  s.version = "105";
  s.gate = 1;
  s.cmdmode = false;
  s.devname = "VX318-0A1B";
  s.pincode = "1234";
  s.pinstate = 1;
  s.autosleep = 30;
  s.autosleep_off = 6;
  s.shared = 4;
  s.address = {0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
  s.cmdsys = 1;
  s.poweroff = 60;
  return s;
}

// The model goes out low byte first: 0x0318 becomes 18 03 in bytes 3 and 4.
Bytes status_block(const Settings &s) {
  Bytes b = {0x80, 0x20, 0x42, static_cast<uint8_t>(s.model & 0xFF), static_cast<uint8_t>(s.model >> 8)};
  // Bytes 5 on: a recognisable filler, so a reader that looks past byte 4
  // or loses its place shows up in the tests.
  for (int i = 5; i < 32; ++i) b.push_back(static_cast<uint8_t>(0xA0 + i));
  return b;
}

// The commit and reset counters return to zero as well.
void printer_reset(Printer &p) {
  p = Printer();
}

bool is_item_key(const std::string &key) {
  return std::find(std::begin(ITEM_KEYS), std::end(ITEM_KEYS), key) != std::end(ITEM_KEYS);
}

std::vector<Piece> printer_feed(Printer &p, Transport t, const Bytes &in, int64_t now_ms) {
  Bytes &b = p.pending[t];
  // This must run before last_input_ms is updated, or the pause would always measure zero. A pause
  // of exactly 1000 ms still keeps the half command.
  if (!b.empty() && now_ms - p.last_input_ms[t] > STALE_INPUT_MS) b.clear();
  p.last_input_ms[t] = now_ms;
  b.insert(b.end(), in.begin(), in.end());
  std::vector<Reply> replies;
  resync(b, 0);
  while (!b.empty()) {
    size_t used = 0;
    Parse r = parse_one(p, b, used, replies);
    if (r == NEED_MORE) break;
    // After an unknown start just one byte goes, because a real command may begin right behind it:
    // in 55 0F 55 0D 86 the second 55 is found.
    resync(b, r == DONE ? used : 1);
  }
  std::vector<Piece> pieces;
  // The commands have been carried out by now; silence holds back the answers alone.
  if (p.faults.silent) return pieces;
  for (Reply &r : replies) {
    int64_t due = now_ms + r.late_ms;
    if (r.is_status) {
      due += p.faults.status_delay_ms + p.faults.status_delay_once_ms;
      // The first status reply uses up the one-time delay, even when a second one follows in the
      // same input.
      p.faults.status_delay_once_ms = 0;
    }
    cut_into_pieces(p.faults, t, due, r.is_status ? shape_status(p.faults, r.bytes) : r.bytes, pieces);
  }
  return pieces;
}
