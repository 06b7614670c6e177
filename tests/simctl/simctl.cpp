#include "simctl.h"

#include "control.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace {

std::string g_pending;   // received bytes not yet split into lines

void disconnect() {
  control_disconnect();
  g_pending.clear();
}

bool read_line(std::string &line) {
  size_t eol;
  while ((eol = g_pending.find('\n')) == std::string::npos) {
    if (!control_receive(g_pending)) return false;
  }
  line = g_pending.substr(0, eol);
  g_pending.erase(0, eol + 1);
  return true;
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
  std::vector<size_t> at;
  if (needle.empty()) return at;
  for (size_t pos = stream.find(needle); pos != std::string::npos; pos = stream.find(needle, pos + 1))
    if (pos % 2 == 0) at.push_back(pos / 2);
  return at;
}

} // namespace

bool control_address(std::string &host, unsigned short &port) {
  const char *env = std::getenv("VX318SIM_CONTROL");
  if (!env) return false;
  std::string where = env;
  size_t colon = where.rfind(':');
  if (colon == std::string::npos) return false;
  host = where.substr(0, colon);
  port = static_cast<unsigned short>(std::atoi(where.c_str() + colon + 1));
  return true;
}

bool sim_command(const std::string &line, std::vector<std::string> *lines) {
  if (lines) lines->clear();
  if (!control_send(line + "\n")) {
    disconnect();
    return false;
  }
  std::string reply;
  while (read_line(reply)) {
    if (reply == "OK") return true;
    if (lines) lines->push_back(reply);
    if (reply.rfind("ERR", 0) == 0) return false;
  }
  disconnect();
  return false;
}

bool sim_set(const std::string &key, const std::string &value) {
  return sim_command("SET " + key + " " + value);
}

bool sim_set(const std::string &key, long value) {
  return sim_set(key, std::to_string(value));
}

std::string sim_get(const std::string &key) {
  std::vector<std::string> lines;
  return sim_command("GET " + key, &lines) && lines.size() == 1 ? lines[0] : std::string();
}

long sim_get_number(const std::string &key) {
  std::string value = sim_get(key);
  return value.empty() ? -1 : std::strtol(value.c_str(), nullptr, 10);
}

bool sim_fault(const std::string &fault_and_args) {
  return sim_command("FAULT " + fault_and_args);
}

bool sim_clear_faults() {
  return sim_command("CLEAR");
}

bool sim_reset() {
  return sim_command("RESET");
}

bool sim_log_clear() {
  return sim_command("LOGCLEAR");
}

long sim_time() {
  std::vector<std::string> lines;
  return sim_command("TIME", &lines) && lines.size() == 1 ? std::strtol(lines[0].c_str(), nullptr, 10) : -1;
}

std::vector<WireChunk> sim_log() {
  std::vector<std::string> lines;
  std::vector<WireChunk> log;
  if (!sim_command("LOG", &lines)) return log;
  for (const std::string &line : lines) {
    WireChunk chunk;
    if (parse_chunk(line, chunk)) log.push_back(chunk);
  }
  return log;
}

std::string sim_hex_to_printer(const std::vector<WireChunk> &log, SimTransport t) {
  return stream_hex(log, true, t);
}

std::string sim_hex_from_printer(const std::vector<WireChunk> &log, SimTransport t) {
  return stream_hex(log, false, t);
}

long sim_time_of(const std::vector<WireChunk> &log, const std::string &hex, int nth, SimTransport t) {
  std::vector<size_t> at = occurrences(stream_hex(log, true, t), sim_hex(from_hex(hex)));
  if (nth < 0 || static_cast<size_t>(nth) >= at.size()) return -1;
  size_t offset = 0;
  for (const WireChunk &c : log) {
    if (!matches(c, true, t)) continue;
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
