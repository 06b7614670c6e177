/*
 * Drives a simulated printer from two sides: bytes arriving on a transport and text control
 * commands. sim_input logs incoming bytes, feeds them to the printer and queues the reply pieces
 * by due time; sim_next_due then releases due USB pieces for reading and tells the caller how long
 * it can wait. sim_control parses one command line and reads or changes the same Sim, through the
 * key helpers for settings and the fault helpers for misbehaviour. No clock is read here: the
 * caller passes now_ms, and log times are counted from log_origin_ms.
 */
#include "sim.h"

#include <cstdlib>
#include <sstream>

namespace {

// Base 0 lets the prefix choose the radix: "10" is 10, "0x10" is 16 and "010" is 8. The whole text
// must be consumed, so "12a" fails, yet out has already been overwritten by then.
bool parse_number(const std::string &text, long &out) {
  if (text.empty()) return false;
  char *end = nullptr;
  out = std::strtol(text.c_str(), &end, 0);
  return *end == '\0';
}

bool parse_byte(const std::string &text, uint8_t &out) {
  long v = 0;
  // The range is checked before narrowing, since 256 would otherwise wrap to 0. On failure out
  // keeps its old value, which set_key relies on when it parses straight into a setting.
  if (!parse_number(text, v) || v < 0 || v > 255) return false;
  out = static_cast<uint8_t>(v);
  return true;
}

// Hex digits in pairs; any other characters (spaces, colons) only separate.
bool parse_hex(const std::string &text, Bytes &out) {
  out.clear();
  std::string digits;
  for (char c : text)
    if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
    else if (c != ' ' && c != ':' && c != ',' && c != '-') return false;
  // Pairs are formed after the separators are dropped, so "A B" is the single byte AB and "1:2:3"
  // fails with three digits.
  if (digits.size() % 2) return false;
  for (size_t i = 0; i < digits.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
  // Text without digits succeeds with an empty result; callers that need bytes must check for that
  // themselves.
  return true;
}

std::string address_text(const Bytes &a) {
  std::string s;
  // Room for a colon, two hex digits and the terminating zero.
  char part[4];
  for (size_t i = 0; i < a.size(); ++i) {
    std::snprintf(part, sizeof part, i ? ":%02X" : "%02X", a[i]);
    s += part;
  }
  return s;
}

// Returns a pointer into s, so one lookup serves both reading and writing; null tells the caller
// to treat the key as something other than a plain byte setting.
uint8_t *byte_key(Settings &s, const std::string &key) {
  if (key == "gate") return &s.gate;
  return byte_setting(s, key);
}

const char *const KEYS[] = {"model",    "version",       "gate",   "cmdmode",   "devname",
                            "pincode",  "pinstate",      "autosleep", "autosleep_off", "shared",
                            "powersave", "devicefind",   "address", "cmdsys",   "poweroff",
                            "commits",  "resets"};

bool get_key(const Printer &p, const std::string &key, std::string &value) {
  // byte_key needs a Settings it may modify, so a const printer is read through a copy.
  Settings s = p.settings;
  if (uint8_t *b = byte_key(s, key)) value = std::to_string(*b);
  else if (key == "model") value = std::to_string(s.model);
  else if (key == "version") value = s.version;
  else if (key == "cmdmode") value = s.cmdmode ? "1" : "0";
  else if (key == "devname") value = s.devname;
  else if (key == "pincode") value = s.pincode;
  else if (key == "powersave") value = std::to_string(s.shared < 3 ? s.shared : s.shared - 3);
  else if (key == "devicefind") value = s.shared > 2 ? "1" : "0";
  else if (key == "address") value = address_text(s.address);
  else if (key == "commits") value = std::to_string(p.commits);
  else if (key == "resets") value = std::to_string(p.resets);
  else return false;
  return true;
}

// Each branch validates before it stores, so an ERR reply leaves the printer's settings and
// counters as they were.
std::string set_key(Printer &p, const std::string &key, const std::string &value) {
  Settings &s = p.settings;
  long n = 0;
  uint8_t byte = 0;
  Bytes raw;
  if (key == "devname" || key == "pincode") {
    // The reply announces its length in one byte.
    if (value.size() > 255) return "ERR " + key + " takes at most 255 bytes";
    (key == "devname" ? s.devname : s.pincode) = value;
  } else if (key == "version") {
    if (value.size() > 32) return "ERR version takes at most 32 characters";
    s.version = value;
  } else if (key == "address") {
    if (!parse_hex(value, raw) || raw.size() != 6) return "ERR address takes six hex bytes";
    s.address = raw;
  } else if (key == "model" || key == "commits" || key == "resets") {
    if (!parse_number(value, n) || n < 0 || n > 0xFFFF) return "ERR bad number";
    if (key == "model") s.model = static_cast<uint16_t>(n);
    else (key == "commits" ? p.commits : p.resets) = static_cast<int>(n);
  } else if (key == "cmdmode" || key == "powersave" || key == "devicefind") {
    if (!parse_byte(value, byte)) return "ERR bad number";
    // One byte holds two settings as 3 * devicefind + powersave. With shared at 4, powersave reads
    // 1 and devicefind 1; setting powersave to 2 gives 5, while setting devicefind to 0 gives 1.
    // The half that is not being set has to be carried over.
    uint8_t mode = s.shared < 3 ? s.shared : s.shared - 3, flag = s.shared > 2;
    if (key == "cmdmode") s.cmdmode = byte != 0;
    else if (key == "powersave") s.shared = static_cast<uint8_t>(3 * flag + byte);
    else s.shared = static_cast<uint8_t>(3 * byte + mode);
  } else if (uint8_t *b = byte_key(s, key)) {
    if (!parse_byte(value, *b)) return "ERR bad number";
  } else {
    return "ERR unknown key " + key;
  }
  return "OK";
}

bool parse_split(const std::string &points, std::vector<int> &out) {
  out.clear();
  std::stringstream in(points);
  std::string part;
  long v = 0;
  // An empty part between commas fails in parse_number, so "2,,5" is refused; zero and negative
  // points are refused too.
  while (std::getline(in, part, ','))
    if (parse_number(part, v) && v > 0) out.push_back(static_cast<int>(v));
    else return false;
  return !out.empty();
}

// Faults that apply to a single item live in containers keyed by item, and "off" erases the entry.
// For ignore and noreply any other argument, even none, switches the fault on.
std::string item_fault(Faults &f, const std::string &name, const std::string &item, const std::string &arg) {
  if (!is_item_key(item)) return "ERR unknown item " + item;
  if (name == "ignore" || name == "noreply") {
    std::map<std::string, bool> &items = name == "ignore" ? f.ignore_set : f.no_reply;
    if (arg == "off") items.erase(item);
    else items[item] = true;
    return "OK";
  }
  if (name == "late") {
    // A delay of 0 is stored as an entry, unlike "off", which removes it.
    long ms = 0;
    if (arg == "off") f.late_ms.erase(item);
    else if (parse_number(arg, ms) && ms >= 0) f.late_ms[item] = static_cast<int>(ms);
    else return "ERR late takes a number of ms";
    return "OK";
  }
  Bytes raw;
  if (arg == "off") f.readback.erase(item);
  else if (parse_hex(arg, raw) && !raw.empty()) f.readback[item] = raw;
  else return "ERR readback takes hex bytes";
  return "OK";
}

// For the length and limit faults 0 is a usable value, so "off" is stored as -1; for the two
// delays "off" is simply 0.
std::string number_fault(Faults &f, const std::string &name, const std::string &arg) {
  long n = 0;
  bool off = arg == "off";
  if (!off && (!parse_number(arg, n) || n < 0)) return "ERR bad number";
  int value = static_cast<int>(n);
  if (name == "delay") f.status_delay_ms = off ? 0 : value;
  else if (name == "delayonce") f.status_delay_once_ms = off ? 0 : value;
  else if (name == "short") f.status_short = off ? -1 : value;
  else if (name == "versionshort") f.version_short = off ? -1 : value;
  else f.usb_write_limit = off ? -1 : value;
  return "OK";
}

std::string set_fault(Faults &f, std::istringstream &args) {
  std::string name, a, b;
  args >> name >> a;
  // The rest of the line goes into b whole, so hex bytes may be written with spaces between them.
  std::getline(args >> std::ws, b);
  bool off = a == "off";
  if (name == "silent" || name == "noversion" || name == "nogate") {
    bool &flag = name == "silent" ? f.silent : name == "noversion" ? f.no_version : f.no_gate;
    flag = !off;
    return "OK";
  }
  if (name == "delay" || name == "delayonce" || name == "short" || name == "versionshort" || name == "usbwritelimit")
    return number_fault(f, name, a);
  if (name == "prefix") {
    // Cleared first, so "off" has nothing more to do and a failed parse leaves no prefix set. The
    // first word and the rest are joined, making "AA BB CC" three bytes.
    f.status_prefix.clear();
    return off || (parse_hex(a + b, f.status_prefix) && !f.status_prefix.empty()) ? "OK" : "ERR prefix takes hex bytes";
  }
  if (name == "split") {
    long gap = 0;
    if (off) f.split_points.clear();
    else if (!parse_split(a, f.split_points) || !parse_number(b, gap) || gap < 0) return "ERR split takes POINTS GAP_MS";
    // With "off" gap is still 0, so the gap is reset along with the points.
    f.split_gap_ms = static_cast<int>(gap);
    return "OK";
  }
  if (name == "readback" || name == "ignore" || name == "noreply" || name == "late") return item_fault(f, name, a, b);
  return "ERR unknown fault " + name;
}

std::string log_dump(const Sim &sim) {
  std::string out;
  for (const LogEntry &e : sim.log)
    out += std::to_string(e.ms) + (e.to_printer ? " to " : " from ") + (e.transport == SERIAL ? "serial " : "usb ") +
           hex(e.bytes) + "\n";
  return out;
}

void clear_log(Sim &sim, int64_t now_ms) {
  sim.log.clear();
  // Moving the origin together with the emptying makes later entries and the TIME command count
  // from zero again.
  sim.log_origin_ms = now_ms;
}

std::string all_keys(const Printer &p) {
  std::string out, value;
  for (const char *key : KEYS) {
    // The result is not checked, so every name in KEYS must be one get_key accepts; otherwise the
    // previous key's value would be printed beside it.
    get_key(p, key, value);
    out += std::string(key) + " " + value + "\n";
  }
  return out;
}

} // namespace

std::string hex(const Bytes &b) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  for (uint8_t c : b) {
    // High half first: 0x3F gives "3" and then "F".
    s += digits[c >> 4];
    s += digits[c & 15];
  }
  return s;
}

void sim_input(Sim &sim, Transport t, const Bytes &in, int64_t now_ms) {
  sim.log.push_back({now_ms - sim.log_origin_ms, true, t, in});
  for (Piece &piece : printer_feed(sim.printer, t, in, now_ms)) {
    std::deque<Piece> &box = sim.outbox[t];
    // A reply never overtakes the one before it on the same line.
    if (!box.empty() && box.back().due_ms > piece.due_ms) piece.due_ms = box.back().due_ms;
    box.push_back(piece);
  }
}

void sim_log_output(Sim &sim, Transport t, const Bytes &out, int64_t now_ms) {
  sim.log.push_back({now_ms - sim.log_origin_ms, false, t, out});
}

int64_t sim_next_due(Sim &sim, int64_t now_ms) {
  std::deque<Piece> &usb = sim.outbox[USB];
  // A piece due exactly now counts as due. Only USB is drained here; serial pieces stay queued, so
  // an overdue one keeps being returned as the next due time.
  while (!usb.empty() && usb.front().due_ms <= now_ms) {
    sim.usb_ready.insert(sim.usb_ready.end(), usb.front().bytes.begin(), usb.front().bytes.end());
    sim.usb_ready_ms = usb.front().due_ms;
    usb.pop_front();
  }
  int64_t next = -1;
  for (const std::deque<Piece> &box : sim.outbox)
    if (!box.empty() && (next < 0 || box.front().due_ms < next)) next = box.front().due_ms;
  return next;
}

void sim_line_event(Sim &sim, int change) {
  sim.line_holders += change;
}

std::string sim_control(Sim &sim, const std::string &line, int64_t now_ms) {
  std::istringstream in(line);
  std::string cmd, key, value;
  in >> cmd;
  if (cmd == "SET") {
    in >> key;
    // Just one space is removed and the rest of the line is taken as it stands, so a value may
    // contain spaces, begin with one or be empty.
    if (in.peek() == ' ') in.get();
    std::getline(in, value);
    return set_key(sim.printer, key, value) + "\n";
  }
  if (cmd == "GET") {
    if (!(in >> key)) return all_keys(sim.printer) + "OK\n";
    // Answered from the Sim, since the count of open handles is not a printer setting and does not
    // appear in the full GET listing.
    if (key == "line") return std::string(sim.line_holders > 0 ? "open" : "closed") + "\nOK\n";
    return get_key(sim.printer, key, value) ? value + "\nOK\n" : "ERR unknown key " + key + "\n";
  }
  if (cmd == "FAULT") return set_fault(sim.printer.faults, in) + "\n";
  if (cmd == "CLEAR") {
    // Assigning a fresh Faults restores the defaults of all faults at once and leaves the settings
    // alone.
    sim.printer.faults = Faults();
    return "OK\n";
  }
  if (cmd == "RESET") {
    printer_reset(sim.printer);
    // Replies still queued or waiting to be read belong to the time before the reset and must not
    // reach the host afterwards.
    for (std::deque<Piece> &box : sim.outbox) box.clear();
    sim.usb_ready.clear();
    clear_log(sim, now_ms);
    return "OK\n";
  }
  if (cmd == "LOG") return log_dump(sim) + "OK\n";
  if (cmd == "LOGCLEAR") {
    clear_log(sim, now_ms);
    return "OK\n";
  }
  // Uses the same origin as the log entries, so the result can be compared directly with the times
  // LOG prints.
  if (cmd == "TIME") return std::to_string(now_ms - sim.log_origin_ms) + "\nOK\n";
  if (cmd == "QUIT") {
    // Only raises a flag; the caller still gets the OK to send and has to act on quit itself.
    sim.quit = true;
    return "OK\n";
  }
  return "ERR unknown command " + cmd + "\n";
}
