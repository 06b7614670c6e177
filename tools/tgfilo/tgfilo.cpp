// tgfilo.dll, our stand-in for the maker's port library: ordinal 1 writes and
// ordinal 2 reads, with the six arguments and the nonzero-success result the
// product relies on. There is no USB device behind it: every call goes to the
// simulated printer's USB side, a TCP port named by the environment variable
//
//   VX318SIM_USB=host:port      (for example 127.0.0.1:40123)
//
// The port name selects the printer, as the maker's library finds the device
// behind a port: each port has a connection of its own, which first names its
// port ('P', the name's length, 0 and the name, answered by 'p' and 1). The
// simulator gives a port no printer of its own took to its first printer.
// The first argument selects nothing.
//
// On the socket a write is 'W', its length and timeout (32-bit little-endian)
// and the bytes, answered by 'w' and the count the printer took; a read is
// 'R', the length wanted and the timeout, answered by 'r', a count of at most
// that length and the bytes. The simulator thus sees each write as one
// transfer, and a read can never take bytes meant for the next one. It also
// does the waiting: it answers a read when the length is there, when the
// line has been quiet for a moment after some bytes (as a USB bulk transfer
// ends on a short packet), or at the timeout.
//
// With VX318_TGFILO_CALLS=PATH set, every call is written to that file as
// it comes in and as it goes, outside the stand-in's own lock, so that a
// test sees whether two calls were in the library at once: a line
// "> PORT THREAD" when it comes and "< PORT THREAD" when it goes.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

// Time allowed beyond the caller's timeout for the simulator's answer to
// cross the socket, before the connection is taken for dead.
const DWORD ANSWER_SLACK_MS = 250;

// Longer port names than the spooler gives are refused.
const size_t MAX_PORT_NAME = 256;

CRITICAL_SECTION g_lock;
std::map<std::string, SOCKET> g_socks;   // by port name
bool g_winsock_up = false;
CRITICAL_SECTION g_calls_lock;
HANDLE g_calls = INVALID_HANDLE_VALUE;
bool g_calls_tried = false;

// One line of the call file, when there is one.
void note_call(char way, const char *port) {
  EnterCriticalSection(&g_calls_lock);
  if (!g_calls_tried) {
    g_calls_tried = true;
    const char *path = std::getenv("VX318_TGFILO_CALLS");
    if (path)
      g_calls = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  if (g_calls != INVALID_HANDLE_VALUE) {
    std::string line = std::string(1, way) + " " + (port ? port : "") + " " + std::to_string(GetCurrentThreadId()) + "\n";
    DWORD written = 0;
    WriteFile(g_calls, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  }
  LeaveCriticalSection(&g_calls_lock);
}

void drop_connection(SOCKET &sock) {
  if (sock != INVALID_SOCKET) closesocket(sock);
  sock = INVALID_SOCKET;
}

DWORD ms_left(DWORD deadline) {
  LONG left = static_cast<LONG>(deadline - GetTickCount());
  return left > 0 ? static_cast<DWORD>(left) : 0;
}

bool wait_socket(SOCKET sock, bool for_write, DWORD deadline) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(sock, &set);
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

bool connect_socket(SOCKET &sock, DWORD deadline) {
  if (!g_winsock_up) {
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return false;
    g_winsock_up = true;
  }
  sockaddr_in addr;
  if (!sim_address(addr)) return false;
  sock = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (sock == INVALID_SOCKET) return false;
  u_long nonblocking = 1;
  ioctlsocket(sock, FIONBIO, &nonblocking);
  BOOL nodelay = TRUE;
  setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char *>(&nodelay), sizeof nodelay);
  if (connect(sock, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 && WSAGetLastError() != WSAEWOULDBLOCK) {
    drop_connection(sock);
    return false;
  }
  int error = 0, len = sizeof error;
  if (!wait_socket(sock, true, deadline) ||
      getsockopt(sock, SOL_SOCKET, SO_ERROR, reinterpret_cast<char *>(&error), &len) != 0 || error != 0) {
    drop_connection(sock);
    return false;
  }
  return true;
}

bool send_all(SOCKET sock, const char *data, DWORD len, DWORD deadline) {
  while (len > 0) {
    int n = send(sock, data, static_cast<int>(len), 0);
    if (n > 0) {
      data += n;
      len -= static_cast<DWORD>(n);
    } else if (WSAGetLastError() != WSAEWOULDBLOCK || !wait_socket(sock, true, deadline)) {
      return false;
    }
  }
  return true;
}

bool recv_all(SOCKET sock, char *data, DWORD len, DWORD deadline) {
  while (len > 0) {
    int n = recv(sock, data, static_cast<int>(len), 0);
    if (n > 0) {
      data += n;
      len -= static_cast<DWORD>(n);
    } else if (n == 0 || WSAGetLastError() != WSAEWOULDBLOCK || !wait_socket(sock, false, deadline)) {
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

// What has come on SOCK, at most ROOM bytes, once something has: the
// count, or 0 when the connection ended or nothing came by the deadline.
DWORD recv_some(SOCKET sock, char *data, DWORD room, DWORD deadline) {
  for (;;) {
    int n = recv(sock, data, static_cast<int>(room), 0);
    if (n > 0) return static_cast<DWORD>(n);
    if (n == 0 || WSAGetLastError() != WSAEWOULDBLOCK || !wait_socket(sock, false, deadline)) return 0;
  }
}

// One request in one send, and its answer: the count it carries, and for a
// read (READ_INTO, with room for LEN) its bytes, which the simulator sends
// with the head and so mostly come in the same receive.
bool request(SOCKET sock, char op, const void *data, DWORD len, DWORD timeout_ms, DWORD deadline, DWORD &count,
             char *read_into = nullptr) {
  std::string out(9, '\0');
  out[0] = op;
  put_u32(&out[1], len);
  put_u32(&out[5], timeout_ms);
  if (data) out.append(static_cast<const char *>(data), len);
  if (!send_all(sock, out.data(), static_cast<DWORD>(out.size()), deadline)) return false;
  std::string in(5 + (read_into ? len : 0), '\0');
  DWORD got = 0;
  while (got < 5) {
    DWORD n = recv_some(sock, &in[got], static_cast<DWORD>(in.size()) - got, deadline);
    if (n == 0) return false;
    got += n;
  }
  if (in[0] != op + ('a' - 'A')) return false;
  count = get_u32(&in[1]);
  DWORD came = got - 5;
  if (!read_into) return true;
  if (count > len || came > count) return false;
  std::memcpy(read_into, &in[5], came);
  return recv_all(sock, read_into + came, count - came, deadline);
}

// The connection of PORT, made and told its port on first use.
SOCKET *port_socket(const std::string &port, DWORD deadline) {
  SOCKET &sock = g_socks.emplace(port, INVALID_SOCKET).first->second;
  if (sock != INVALID_SOCKET) return &sock;
  DWORD taken = 0;
  if (!connect_socket(sock, deadline)) return nullptr;
  if (!request(sock, 'P', port.data(), static_cast<DWORD>(port.size()), 0, deadline, taken) || taken != 1) {
    drop_connection(sock);
    return nullptr;
  }
  return &sock;
}

// One request on the connection of PORT and its answer: whether it came
// whole; COUNT is the count it carries, and a read's bytes are in READ_INTO.
bool exchange(const char *port, char op, const void *data, DWORD len, DWORD timeout_ms, DWORD &count,
              char *read_into = nullptr) {
  DWORD start = GetTickCount();
  std::string name = port ? port : "";
  SOCKET *sock = name.size() > MAX_PORT_NAME ? nullptr : port_socket(name, start + timeout_ms);
  if (!sock) return false;
  if (!request(*sock, op, data, len, timeout_ms, start + timeout_ms + ANSWER_SLACK_MS, count, read_into) ||
      count > len) {
    drop_connection(*sock);
    return false;
  }
  return true;
}

int port_write(const char *port, const void *buf, DWORD len, DWORD *count, DWORD timeout_ms) {
  DWORD written = 0;
  bool ok = exchange(port, 'W', buf, len, timeout_ms, written);
  if (count) *count = written;
  return ok && written == len;
}

int port_read(const char *port, void *buf, DWORD len, DWORD *count, DWORD timeout_ms) {
  DWORD got = 0;
  if (!exchange(port, 'R', nullptr, len, timeout_ms, got, static_cast<char *>(buf))) got = 0;
  if (count) *count = got;
  return got > 0;
}

} // namespace

extern "C" {

int WINAPI tgfilo_write(DWORD, const char *port, void *buf, DWORD len, DWORD *count, DWORD timeout_ms) {
  note_call('>', port);
  EnterCriticalSection(&g_lock);
  int result = port_write(port, buf, len, count, timeout_ms);
  LeaveCriticalSection(&g_lock);
  note_call('<', port);
  return result;
}

int WINAPI tgfilo_read(DWORD, const char *port, void *buf, DWORD len, DWORD *count, DWORD timeout_ms) {
  note_call('>', port);
  EnterCriticalSection(&g_lock);
  int result = port_read(port, buf, len, count, timeout_ms);
  LeaveCriticalSection(&g_lock);
  note_call('<', port);
  return result;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    InitializeCriticalSection(&g_lock);
    InitializeCriticalSection(&g_calls_lock);
  }
  if (reason == DLL_PROCESS_DETACH) {
    for (auto &port : g_socks) drop_connection(port.second);
    if (g_winsock_up) WSACleanup();
    if (g_calls != INVALID_HANDLE_VALUE) CloseHandle(g_calls);
    DeleteCriticalSection(&g_calls_lock);
    DeleteCriticalSection(&g_lock);
  }
  return TRUE;
}

} // extern "C"
