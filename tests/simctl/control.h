// A connection to one simulated printer's control port (host:port), made at
// first use and kept, over the platform's sockets.
#pragma once

#include <cstdint>
#include <string>

// A reply the simulator owes for longer than this means it is gone.
const int CONTROL_REPLY_TIMEOUT_MS = 5000;

struct ControlConnection {
  std::string where;        // host:port
  bool connected = false;
  std::uintptr_t sock = 0;  // the platform's socket while connected
};

// The IPv4 address and port of where (host:port).
bool control_address(const std::string &where, std::string &host, unsigned short &port);

// All of bytes sent; false when the simulator cannot be reached.
bool control_send(ControlConnection &c, const std::string &bytes);
// What came next appended to received, waiting up to
// CONTROL_REPLY_TIMEOUT_MS; false once the connection is gone.
bool control_receive(ControlConnection &c, std::string &received);
void control_disconnect(ControlConnection &c);
