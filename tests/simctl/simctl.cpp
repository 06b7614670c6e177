#include "simctl.h"

#include "control.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

// The control connection of one printer, connected on first use.
struct SimControl {
  ControlConnection connection;
  std::string pending;     // received bytes not yet split into lines
};

namespace {

void disconnect(SimControl &c) {
  control_disconnect(c.connection);
  c.pending.clear();
}

bool read_line(SimControl &c, std::string &line) {
  size_t eol;
  while ((eol = c.pending.find('\n')) == std::string::npos) {
    if (!control_receive(c.connection, c.pending)) return false;
  }
  line = c.pending.substr(0, eol);
  c.pending.erase(0, eol + 1);
  return true;
}

bool control_command(SimControl &c, const std::string &line, std::vector<std::string> *lines) {
  if (lines) lines->clear();
  if (!control_send(c.connection, line + "\n")) {
    disconnect(c);
    return false;
  }
  std::string reply;
  while (read_line(c, reply)) {
    if (reply == "OK") return true;
    if (lines) lines->push_back(reply);
    if (reply.rfind("ERR", 0) == 0) return false;
  }
  disconnect(c);
  return false;
}

// The printer the harness started, which the free functions steer.
SimPrinter &harness_printer() {
  static SimPrinter printer;
  return printer;
}

std::string control_host() {
  const char *env = std::getenv("VX318SIM_CONTROL");
  std::string where = env ? env : "";
  return where.substr(0, where.rfind(':'));
}

std::vector<unsigned char> from_hex(const std::string &hex) {
  std::vector<unsigned char> out;
  std::string digits;
  for (char c : hex)
    if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
  for (size_t i = 0; i + 1 < digits.size(); i += 2)
    out.push_back(static_cast<unsigned char>(std::stoul(digits.substr(i, 2), nullptr, 16)));
  return out;
}

// "12 to usb 550D87" gives time 12, to_printer true, SIM_USB and three bytes. A line without hex
// still parses, as a chunk with no bytes.
bool parse_chunk(const std::string &line, WireChunk &chunk) {
  std::istringstream in(line);
  std::string dir, transport, hex;
  if (!(in >> chunk.time_ms >> dir >> transport)) return false;
  in >> hex;
  chunk.to_printer = dir == "to";
  chunk.transport = transport == "usb" ? SIM_USB : SIM_SERIAL;
  chunk.bytes = from_hex(hex);
  return true;
}

bool matches(const WireChunk &c, bool to_printer, SimTransport t) {
  return c.to_printer == to_printer && (t == SIM_ANY || c.transport == t);
}

std::string stream_hex(const std::vector<WireChunk> &log, bool to_printer, SimTransport t) {
  std::string hex;
  for (const WireChunk &c : log)
    if (matches(c, to_printer, t)) hex += sim_hex(c.bytes);
  return hex;
}

// Byte offsets in the stream to the printer where the bytes begin.
std::vector<size_t> occurrences(const std::string &stream, const std::string &needle) {
  // Two digits make a byte, so a match at an odd position straddles two bytes and is skipped: "55"
  // in "1551" is found at 1 and ignored. Searching on from pos + 1 keeps overlapping matches, so
  // "5555" in "555555" gives offsets 0 and 1.
  std::vector<size_t> at;
  if (needle.empty()) return at;
  for (size_t pos = stream.find(needle); pos != std::string::npos; pos = stream.find(needle, pos + 1))
    if (pos % 2 == 0) at.push_back(pos / 2);
  return at;
}

} // namespace

bool control_address(const std::string &where, std::string &host, unsigned short &port) {
  size_t colon = where.rfind(':');
  if (colon == std::string::npos) return false;
  host = where.substr(0, colon);
  port = static_cast<unsigned short>(std::atoi(where.c_str() + colon + 1));
  return true;
}

SimPrinter::SimPrinter() : control_(new SimControl) {
  const char *env = std::getenv("VX318SIM_CONTROL");
  if (env) control_->connection.where = env;
}

SimPrinter::SimPrinter(const std::string &usb_port, const std::vector<std::string> &links) : control_(new SimControl) {
  std::string line = "ADD " + usb_port;
  for (const std::string &link : links) line += " " + link;
  std::vector<std::string> lines;
  if (!sim_command(line, &lines)) return;
  for (const std::string &l : lines) {
    if (l.rfind("control=", 0) == 0) control_->connection.where = control_host() + ":" + l.substr(8);
    if (l.rfind("pty=", 0) == 0) pty_ = l.substr(4);
    if (l.rfind("usbpty=", 0) == 0) usb_pty_ = l.substr(7);
  }
}

SimPrinter::~SimPrinter() {
  disconnect(*control_);
}

bool SimPrinter::command(const std::string &line, std::vector<std::string> *lines) {
  return control_command(*control_, line, lines);
}

bool SimPrinter::set(const std::string &key, const std::string &value) {
  return command("SET " + key + " " + value);
}

bool SimPrinter::set(const std::string &key, long value) {
  return set(key, std::to_string(value));
}

std::string SimPrinter::get(const std::string &key) {
  std::vector<std::string> lines;
  return command("GET " + key, &lines) && lines.size() == 1 ? lines[0] : std::string();
}

long SimPrinter::get_number(const std::string &key) {
  std::string value = get(key);
  return value.empty() ? -1 : std::strtol(value.c_str(), nullptr, 10);
}

bool SimPrinter::fault(const std::string &fault_and_args) {
  return command("FAULT " + fault_and_args);
}

bool SimPrinter::clear_faults() {
  return command("CLEAR");
}

bool SimPrinter::reset() {
  return command("RESET");
}

bool SimPrinter::log_clear() {
  return command("LOGCLEAR");
}

long SimPrinter::time() {
  std::vector<std::string> lines;
  return command("TIME", &lines) && lines.size() == 1 ? std::strtol(lines[0].c_str(), nullptr, 10) : -1;
}

std::vector<WireChunk> SimPrinter::log() {
  std::vector<std::string> lines;
  std::vector<WireChunk> log;
  if (!command("LOG", &lines)) return log;
  for (const std::string &line : lines) {
    WireChunk chunk;
    if (parse_chunk(line, chunk)) log.push_back(chunk);
  }
  return log;
}

bool sim_command(const std::string &line, std::vector<std::string> *lines) {
  return harness_printer().command(line, lines);
}

bool sim_set(const std::string &key, const std::string &value) {
  return harness_printer().set(key, value);
}

bool sim_set(const std::string &key, long value) {
  return harness_printer().set(key, value);
}

std::string sim_get(const std::string &key) {
  return harness_printer().get(key);
}

long sim_get_number(const std::string &key) {
  return harness_printer().get_number(key);
}

bool sim_fault(const std::string &fault_and_args) {
  return harness_printer().fault(fault_and_args);
}

bool sim_clear_faults() {
  return harness_printer().clear_faults();
}

bool sim_reset() {
  return harness_printer().reset();
}

bool sim_log_clear() {
  return harness_printer().log_clear();
}

long sim_time() {
  return harness_printer().time();
}

std::vector<WireChunk> sim_log() {
  return harness_printer().log();
}

std::string sim_hex_to_printer(const std::vector<WireChunk> &log, SimTransport t) {
  return stream_hex(log, true, t);
}

std::string sim_hex_from_printer(const std::vector<WireChunk> &log, SimTransport t) {
  return stream_hex(log, false, t);
}

long sim_time_of(const std::vector<WireChunk> &log, const std::string &hex, int nth, SimTransport t) {
  // The round trip through bytes drops spaces and makes the digits upper case, the form stream_hex
  // gives.
  std::vector<size_t> at = occurrences(stream_hex(log, true, t), sim_hex(from_hex(hex)));
  if (nth < 0 || static_cast<size_t>(nth) >= at.size()) return -1;
  size_t offset = 0;
  for (const WireChunk &c : log) {
    if (!matches(c, true, t)) continue;
    // With chunks of 4 and 3 bytes, a match at offset 4 fails 4 < 4, then passes 4 < 7, so the
    // second chunk's time is returned.
    if (at[nth] < offset + c.bytes.size()) return c.time_ms;
    offset += c.bytes.size();
  }
  return -1;
}

int sim_count(const std::vector<WireChunk> &log, const std::string &hex, SimTransport t) {
  return static_cast<int>(occurrences(stream_hex(log, true, t), sim_hex(from_hex(hex))).size());
}

std::string sim_hex(const std::vector<unsigned char> &bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  for (unsigned char c : bytes) {
    s += digits[c >> 4];
    s += digits[c & 15];
  }
  return s;
}
