#include "control.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace {

SOCKET g_sock = INVALID_SOCKET;

bool connect_control() {
  if (g_sock != INVALID_SOCKET) return true;
  WSADATA wsa;
  std::string host;
  unsigned short port = 0;
  if (!control_address(host, port) || WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return false;
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  if (inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) return false;
  g_sock = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  DWORD timeout = CONTROL_REPLY_TIMEOUT_MS;
  setsockopt(g_sock, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char *>(&timeout), sizeof timeout);
  if (connect(g_sock, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
    control_disconnect();
    return false;
  }
  return true;
}

} // namespace

bool control_send(const std::string &bytes) {
  return connect_control() && send(g_sock, bytes.data(), static_cast<int>(bytes.size()), 0) == static_cast<int>(bytes.size());
}

bool control_receive(std::string &received) {
  char buf[4096];
  int n = recv(g_sock, buf, sizeof buf, 0);
  if (n <= 0) return false;
  received.append(buf, static_cast<size_t>(n));
  return true;
}

void control_disconnect() {
  if (g_sock != INVALID_SOCKET) closesocket(g_sock);
  g_sock = INVALID_SOCKET;
}
