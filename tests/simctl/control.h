// The one connection to the simulator's control port
// (VX318SIM_CONTROL=host:port), made at first use and kept, over the
// platform's sockets.
#pragma once

#include <string>

// A reply the simulator owes for longer than this means it is gone.
const int CONTROL_REPLY_TIMEOUT_MS = 5000;

// The control port's IPv4 address and port from VX318SIM_CONTROL.
bool control_address(std::string &host, unsigned short &port);

// All of bytes sent; false when the simulator cannot be reached.
bool control_send(const std::string &bytes);
// What came next appended to received, waiting up to
// CONTROL_REPLY_TIMEOUT_MS; false once the connection is gone.
bool control_receive(std::string &received);
void control_disconnect();
