#include "control.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

int g_sock = -1;

bool connect_control() {
  if (g_sock >= 0) return true;
  std::string host;
  unsigned short port = 0;
  if (!control_address(host, port)) return false;
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  if (inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) return false;
  g_sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  timeval timeout = {CONTROL_REPLY_TIMEOUT_MS / 1000, (CONTROL_REPLY_TIMEOUT_MS % 1000) * 1000};
  setsockopt(g_sock, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  if (connect(g_sock, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
    control_disconnect();
    return false;
  }
  return true;
}

} // namespace

bool control_send(const std::string &bytes) {
  return connect_control() && send(g_sock, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

bool control_receive(std::string &received) {
  char buf[4096];
  ssize_t n = recv(g_sock, buf, sizeof buf, 0);
  if (n <= 0) return false;
  received.append(buf, static_cast<size_t>(n));
  return true;
}

void control_disconnect() {
  if (g_sock >= 0) close(g_sock);
  g_sock = -1;
}
