#include "control.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>


namespace {

int socket_of(const ControlConnection &c) {
  return static_cast<int>(c.sock);
}

bool connect_control(ControlConnection &c) {
  if (c.connected) return true;
  std::string host;
  unsigned short port = 0;
  if (!control_address(c.where, host, port)) return false;
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  if (inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) return false;
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd < 0) return false;
  c.sock = static_cast<std::uintptr_t>(fd);
  c.connected = true;
  timeval timeout = {CONTROL_REPLY_TIMEOUT_MS / 1000, (CONTROL_REPLY_TIMEOUT_MS % 1000) * 1000};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  if (connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
    control_disconnect(c);
    return false;
  }
  return true;
}

} // namespace

bool control_send(ControlConnection &c, const std::string &bytes) {
  return connect_control(c) &&
         send(socket_of(c), bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

bool control_receive(ControlConnection &c, std::string &received) {
  if (!c.connected) return false;
  char buf[4096];
  ssize_t n = recv(socket_of(c), buf, sizeof buf, 0);
  if (n <= 0) return false;
  received.append(buf, static_cast<size_t>(n));
  return true;
}

void control_disconnect(ControlConnection &c) {
  if (c.connected) close(socket_of(c));
  c.connected = false;
}
