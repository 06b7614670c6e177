// tgfilo.dll, our stand-in for the maker's port library: ordinal 1 writes and
// ordinal 2 reads, with the six arguments and the nonzero-success result the
// product relies on. There is no USB device behind it: every call goes to the
// simulated printer's USB side, a TCP port named by the environment variable
//
//   VX318SIM_USB=host:port      (for example 127.0.0.1:40123)
//
// The first argument and the port name select nothing; there is one printer.
//
// On the socket a write is 'W', its length and timeout (32-bit little-endian)
// and the bytes, answered by 'w' and the count the printer took; a read is
// 'R', the length wanted and the timeout, answered by 'r', a count of at most
// that length and the bytes. The simulator thus sees each write as one
// transfer, and a read can never take bytes meant for the next one. It also
// does the waiting: it answers a read when the length is there, when the
// line has been quiet for a moment after some bytes (as a USB bulk transfer
// ends on a short packet), or at the timeout.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Time allowed beyond the caller's timeout for the simulator's answer to
// cross the socket, before the connection is taken for dead.
const DWORD ANSWER_SLACK_MS = 250;

CRITICAL_SECTION g_lock;
SOCKET g_sock = INVALID_SOCKET;
bool g_winsock_up = false;

void drop_connection() {
  if (g_sock != INVALID_SOCKET) closesocket(g_sock);
  g_sock = INVALID_SOCKET;
}

DWORD ms_left(DWORD deadline) {
  LONG left = static_cast<LONG>(deadline - GetTickCount());
  return left > 0 ? static_cast<DWORD>(left) : 0;
}

bool wait_socket(bool for_write, DWORD deadline) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(g_sock, &set);
  DWORD left = ms_left(deadline);
  timeval tv = {static_cast<long>(left / 1000), static_cast<long>(left % 1000) * 1000};
  return select(0, for_write ? nullptr : &set, for_write ? &set : nullptr, nullptr, &tv) == 1;
}

bool sim_address(sockaddr_in &addr) {
  const char *env = std::getenv("VX318SIM_USB");
  if (!env) return false;
  std::string where = env;
  size_t colon = where.rfind(':');
  if (colon == std::string::npos) return false;
  std::memset(&addr, 0, sizeof addr);
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<u_short>(std::atoi(where.c_str() + colon + 1)));
  return inet_pton(AF_INET, where.substr(0, colon).c_str(), &addr.sin_addr) == 1;
}

bool connect_sim(DWORD deadline) {
  if (g_sock != INVALID_SOCKET) return true;
  if (!g_winsock_up) {
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return false;
    g_winsock_up = true;
  }
  sockaddr_in addr;
  if (!sim_address(addr)) return false;
  g_sock = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (g_sock == INVALID_SOCKET) return false;
  u_long nonblocking = 1;
  ioctlsocket(g_sock, FIONBIO, &nonblocking);
  BOOL nodelay = TRUE;
  setsockopt(g_sock, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char *>(&nodelay), sizeof nodelay);
  if (connect(g_sock, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 &&
      WSAGetLastError() != WSAEWOULDBLOCK) {
    drop_connection();
    return false;
  }
  int error = 0, len = sizeof error;
  if (!wait_socket(true, deadline) ||
      getsockopt(g_sock, SOL_SOCKET, SO_ERROR, reinterpret_cast<char *>(&error), &len) != 0 || error != 0) {
    drop_connection();
    return false;
  }
  return true;
}

bool send_all(const char *data, DWORD len, DWORD deadline) {
  while (len > 0) {
    int n = send(g_sock, data, static_cast<int>(len), 0);
    if (n > 0) {
      data += n;
      len -= static_cast<DWORD>(n);
    } else if (WSAGetLastError() != WSAEWOULDBLOCK || !wait_socket(true, deadline)) {
      return false;
    }
  }
  return true;
}

bool recv_all(char *data, DWORD len, DWORD deadline) {
  while (len > 0) {
    int n = recv(g_sock, data, static_cast<int>(len), 0);
    if (n > 0) {
      data += n;
      len -= static_cast<DWORD>(n);
    } else if (n == 0 || WSAGetLastError() != WSAEWOULDBLOCK || !wait_socket(false, deadline)) {
      return false;
    }
  }
  return true;
}

void put_u32(char *at, DWORD v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

DWORD get_u32(const char *at) {
  DWORD v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(at[i]);
  return v;
}

// One request and the head of its answer; gives the count the answer carries.
bool exchange(char op, const void *data, DWORD len, DWORD timeout_ms, DWORD &count) {
  DWORD start = GetTickCount();
  if (!connect_sim(start + timeout_ms)) return false;
  char head[9];
  head[0] = op;
  put_u32(head + 1, len);
  put_u32(head + 5, timeout_ms);
  DWORD deadline = start + timeout_ms + ANSWER_SLACK_MS;
  char answer[5];
  if (!send_all(head, sizeof head, deadline) || (data && !send_all(static_cast<const char *>(data), len, deadline)) ||
      !recv_all(answer, sizeof answer, deadline) || answer[0] != op + ('a' - 'A') ||
      (count = get_u32(answer + 1)) > len) {
    drop_connection();
    return false;
  }
  return true;
}

int port_write(const void *buf, DWORD len, DWORD *count, DWORD timeout_ms) {
  DWORD written = 0;
  bool ok = exchange('W', buf, len, timeout_ms, written);
  if (count) *count = written;
  return ok && written == len;
}

int port_read(void *buf, DWORD len, DWORD *count, DWORD timeout_ms) {
  DWORD got = 0;
  bool ok = exchange('R', nullptr, len, timeout_ms, got);
  if (ok && got > 0 && !recv_all(static_cast<char *>(buf), got, GetTickCount() + ANSWER_SLACK_MS)) {
    drop_connection();
    ok = false;
  }
  if (!ok) got = 0;
  if (count) *count = got;
  return got > 0;
}

} // namespace

extern "C" {

int WINAPI tgfilo_write(DWORD, const char *, void *buf, DWORD len, DWORD *count,
                       DWORD timeout_ms) {
  EnterCriticalSection(&g_lock);
  int result = port_write(buf, len, count, timeout_ms);
  LeaveCriticalSection(&g_lock);
  return result;
}

int WINAPI tgfilo_read(DWORD, const char *, void *buf, DWORD len, DWORD *count,
                      DWORD timeout_ms) {
  EnterCriticalSection(&g_lock);
  int result = port_read(buf, len, count, timeout_ms);
  LeaveCriticalSection(&g_lock);
  return result;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) InitializeCriticalSection(&g_lock);
  if (reason == DLL_PROCESS_DETACH) {
    drop_connection();
    if (g_winsock_up) WSACleanup();
    DeleteCriticalSection(&g_lock);
  }
  return TRUE;
}

} // extern "C"
