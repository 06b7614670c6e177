#include "control.h"

#include <winsock2.h>
#include <ws2tcpip.h>


namespace {

SOCKET socket_of(const ControlConnection &c) {
  return static_cast<SOCKET>(c.sock);
}

bool connect_control(ControlConnection &c) {
  if (c.connected) return true;
  WSADATA wsa;
  if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return false;
  std::string host;
  unsigned short port = 0;
  if (!control_address(c.where, host, port)) return false;
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  if (inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) return false;
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return false;
  c.sock = static_cast<std::uintptr_t>(s);
  c.connected = true;
  DWORD timeout = CONTROL_REPLY_TIMEOUT_MS;
  setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char *>(&timeout), sizeof timeout);
  if (connect(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
    control_disconnect(c);
    return false;
  }
  return true;
}

} // namespace

bool control_send(ControlConnection &c, const std::string &bytes) {
  return connect_control(c) &&
         send(socket_of(c), bytes.data(), static_cast<int>(bytes.size()), 0) == static_cast<int>(bytes.size());
}

bool control_receive(ControlConnection &c, std::string &received) {
  if (!c.connected) return false;
  char buf[4096];
  int n = recv(socket_of(c), buf, sizeof buf, 0);
  if (n <= 0) return false;
  received.append(buf, static_cast<size_t>(n));
  return true;
}

void control_disconnect(ControlConnection &c) {
  if (c.connected) closesocket(socket_of(c));
  c.connected = false;
}
