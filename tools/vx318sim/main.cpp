// vx318sim: simulated VX-318 printers for the end-to-end tests and for demos.
// Each printer's serial side is a pseudo-terminal (Wine's COMn links point at
// the slave), and a TCP port of its own takes line commands that change its
// settings, switch faults and dump its wire log. Their USB side is one
// loopback TCP port that our tgfilo.dll talks to, naming the port of the
// printer it wants on each connection. The program starts with one printer;
// the control command ADD brings in more. For the native console each
// printer can also serve its USB side on a pseudo-terminal of its own, as a
// USB printer-class device. The whole program is one poll() loop on one
// thread, so a printer that keeps a caller waiting holds up no other.
#include "sim.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A USB read returns what has come once the printer has been quiet this long,
// as one bulk transfer would.
const int64_t USB_IDLE_MS = 50;
const uint32_t USB_MAX_TRANSFER = 1 << 20;

volatile sig_atomic_t g_stop = 0;

const char USAGE[] =
    "usage: vx318sim [options]\n"
    "Simulated VX-318 printers, each with a serial side (pseudo-terminal) and a\n"
    "USB side (loopback TCP, for tgfilo.dll with VX318SIM_USB=host:port). The\n"
    "first printer answers every USB port name that no other printer took.\n"
    "\n"
    "  --control HOST:PORT  control port for line commands (default 127.0.0.1:0,\n"
    "                       0 = any free port)\n"
    "  --usb HOST:PORT      USB side (default 127.0.0.1:0)\n"
    "  --link PATH          make PATH a symlink to the serial pty (repeatable),\n"
    "                       e.g. $WINEPREFIX/dosdevices/com5\n"
    "  --usb-pty            also serve each printer's USB side on a pseudo-terminal,\n"
    "                       as a USB printer-class device (/dev/usb/lpN) would:\n"
    "                       what the printer says comes once it has been quiet 50 ms\n"
    "  --usb-link PATH      make PATH a symlink to the first printer's USB pty\n"
    "                       (repeatable)\n"
    "  --ready-file FILE    once up, write control=PORT, usb=PORT, pty=PATH and\n"
    "                       with --usb-pty usbpty=PATH there (otherwise they\n"
    "                       are printed on stdout)\n"
    "  --set KEY=VALUE      initial value, as the control command SET KEY VALUE\n"
    "  --fault 'NAME ARGS'  initial fault, as the control command FAULT NAME ARGS\n"
    "  --help               this text\n"
    "\n"
    "Control commands (one per line; replies end with OK or ERR message):\n"
    "  SET KEY VALUE | GET [KEY] | FAULT NAME ARGS | FAULT NAME off | CLEAR\n"
    "  RESET | LOG | LOGCLEAR | TIME | QUIT\n"
    "  ADD USBPORT [LINK...]: the printer on that USB port name, made with its\n"
    "  own serial pty (LINKs point at it) and control port if there is none;\n"
    "  answers control=PORT, pty=PATH and with --usb-pty usbpty=PATH;\n"
    "  commands on that port steer it\n"
    "Keys: model version gate cmdmode devname pincode pinstate autosleep\n"
    "  autosleep_off shared powersave devicefind address cmdsys poweroff\n"
    "  commits resets; GET line says whether a program holds the serial line\n"
    "  open or closed\n"
    "Faults: silent | delay MS | delayonce MS | prefix HEX | short N |\n"
    "  split P1,P2.. GAP_MS | noversion | versionshort N | nogate |\n"
    "  readback ITEM HEX | ignore ITEM | noreply ITEM | late ITEM MS |\n"
    "  usbwritelimit N (through the USB socket only: a pty takes every write)\n"
    "Log lines: MS to|from serial|usb HEX, one log per printer\n";

int64_t now_ms() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

struct Options {
  std::string control = "127.0.0.1:0";
  std::string usb = "127.0.0.1:0";
  std::vector<std::string> links;
  bool usb_pty = false;
  std::vector<std::string> usb_links;
  std::string ready_file;
  std::vector<std::string> commands;   // SET and FAULT lines run at start
};

struct Conn {
  int fd;
  std::string in;
};

struct Pty {
  int master = -1;
  int slave = -1;
  std::string path;
};

// One simulated printer and the descriptors that are its own.
struct Unit {
  Sim sim;
  std::string usb_port;      // the name tgfilo.dll asks for; "" for the first printer
  int master = -1;
  int slave = -1;
  std::string pty_path;
  int line_watch = -1;       // inotify on the slave: who opens and closes the line
  int control_listener = -1;
  int control_port = 0;
  std::vector<Conn> controls;
  std::vector<std::string> links;
  Pty usb_pty;               // the USB side as a printer-class device, with --usb-pty
  std::vector<std::string> usb_links;
};

// A tgfilo call in progress: 'R' waits for bytes, 'W' for its deadline when
// the write-limit fault holds the acknowledgement back.
struct UsbConn {
  int fd;
  Unit *unit;                // the printer of the port the connection named
  Bytes in;
  char op = 0;
  uint32_t len = 0;
  uint32_t accepted = 0;
  int64_t deadline_ms = 0;
};

struct Io {
  std::string control_host;  // where the added printers' control ports listen
  bool usb_pty = false;      // every printer also gets a USB pty
  std::vector<std::unique_ptr<Unit>> units;   // the first is the default printer
  int usb_listener = -1;
  std::vector<UsbConn> usbs;
};

bool parse_args(int argc, char **argv, Options &o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help") {
      std::fputs(USAGE, stdout);
      std::exit(0);
    }
    if (a == "--usb-pty") {
      o.usb_pty = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    std::string v = argv[++i];
    if (a == "--control") o.control = v;
    else if (a == "--usb") o.usb = v;
    else if (a == "--link") o.links.push_back(v);
    else if (a == "--usb-link") o.usb_links.push_back(v);
    else if (a == "--ready-file") o.ready_file = v;
    else if (a == "--set" && v.find('=') != std::string::npos) o.commands.push_back("SET " + v.replace(v.find('='), 1, " "));
    else if (a == "--fault") o.commands.push_back("FAULT " + v);
    else return false;
  }
  return true;
}

int listen_on(const std::string &where, int &port) {
  size_t colon = where.rfind(':');
  if (colon == std::string::npos) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(std::atoi(where.c_str() + colon + 1)));
  if (inet_pton(AF_INET, where.substr(0, colon).c_str(), &addr.sin_addr) != 1) return -1;
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  socklen_t len = sizeof addr;
  if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || listen(fd, 8) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
    close(fd);
    return -1;
  }
  port = ntohs(addr.sin_port);
  return fd;
}

// The slave stays open here as well: when Wine closes its handle the line
// must not hang up, or the next open would find a dead master. It is raw
// from the start, as a program that opens it as a USB device sets nothing.
bool open_pty(Pty &pty) {
  char name[256];
  if (openpty(&pty.master, &pty.slave, name, nullptr, nullptr) != 0) return false;
  termios t{};
  tcgetattr(pty.slave, &t);
  cfmakeraw(&t);
  cfsetspeed(&t, B115200);
  tcsetattr(pty.slave, TCSANOW, &t);
  fcntl(pty.master, F_SETFL, fcntl(pty.master, F_GETFL) | O_NONBLOCK);
  fcntl(pty.master, F_SETFD, FD_CLOEXEC);
  fcntl(pty.slave, F_SETFD, FD_CLOEXEC);
  pty.path = name;
  return true;
}

bool open_ptys(Unit &u, bool usb_pty) {
  Pty serial;
  if (!open_pty(serial)) return false;
  u.master = serial.master;
  u.slave = serial.slave;
  u.pty_path = serial.path;
  return !usb_pty || open_pty(u.usb_pty);
}

// Opens and closes of the slave show up here as the kernel sees them: a
// close counts only once the last handle on that open is gone, so a program
// that leaks its handle keeps the line open.
bool watch_line(Unit &u) {
  u.line_watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  return u.line_watch >= 0 && inotify_add_watch(u.line_watch, u.pty_path.c_str(), IN_OPEN | IN_CLOSE) >= 0;
}

void read_line_events(Unit &u) {
  alignas(inotify_event) char buf[4096];
  ssize_t n;
  while ((n = read(u.line_watch, buf, sizeof buf)) > 0) {
    for (char *p = buf; p < buf + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event *>(p)->len) {
      const inotify_event *e = reinterpret_cast<inotify_event *>(p);
      if (e->mask & IN_OPEN) sim_line_event(u.sim, +1);
      if (e->mask & IN_CLOSE) sim_line_event(u.sim, -1);
    }
  }
}

bool link_to(const std::vector<std::string> &links, const std::string &target) {
  for (const std::string &link : links) {
    unlink(link.c_str());
    if (symlink(target.c_str(), link.c_str()) != 0) {
      std::fprintf(stderr, "vx318sim: cannot link %s: %s\n", link.c_str(), std::strerror(errno));
      return false;
    }
  }
  return true;
}

bool make_links(const Unit &u) {
  return link_to(u.links, u.pty_path) && link_to(u.usb_links, u.usb_pty.path);
}

std::string usb_pty_line(const Unit &u) {
  return u.usb_pty.master < 0 ? std::string() : "usbpty=" + u.usb_pty.path + "\n";
}

bool announce(const Options &o, int usb_port, const Unit &first) {
  std::string text = "control=" + std::to_string(first.control_port) + "\nusb=" + std::to_string(usb_port) +
                     "\npty=" + first.pty_path + "\n" + usb_pty_line(first);
  if (o.ready_file.empty()) {
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    return true;
  }
  // Written aside and renamed, so that a waiting script never sources half a file.
  std::string tmp = o.ready_file + ".tmp";
  FILE *f = std::fopen(tmp.c_str(), "w");
  if (!f) return false;
  std::fputs(text.c_str(), f);
  return std::fclose(f) == 0 && std::rename(tmp.c_str(), o.ready_file.c_str()) == 0;
}

void send_all(int fd, const void *data, size_t len) {
  const char *p = static_cast<const char *>(data);
  while (len > 0) {
    ssize_t n = send(fd, p, len, MSG_NOSIGNAL);
    if (n <= 0) return;
    p += n;
    len -= static_cast<size_t>(n);
  }
}

uint32_t get_u32(const Bytes &b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

void send_usb_reply(UsbConn &c, char op, const Bytes &data, uint32_t count) {
  Bytes msg = {static_cast<uint8_t>(op), static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8),
               static_cast<uint8_t>(count >> 16), static_cast<uint8_t>(count >> 24)};
  msg.insert(msg.end(), data.begin(), data.end());
  send_all(c.fd, msg.data(), msg.size());
  c.op = 0;
}

bool same_port(const std::string &a, const std::string &b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

Unit *named_unit(Io &io, const std::string &port) {
  for (std::unique_ptr<Unit> &u : io.units)
    if (!u->usb_port.empty() && same_port(u->usb_port, port)) return u.get();
  return nullptr;
}

// As on a PC with one printer, a port no other printer took reaches the first.
Unit *unit_for(Io &io, const std::string &port) {
  Unit *u = named_unit(io, port);
  return u ? u : io.units.front().get();
}

// Requests are 'P' len 0 name (the port the connection speaks to, before
// anything else; without it the first printer), 'W' len timeout data... and
// 'R' len timeout (little-endian 32-bit numbers); replies 'p' 1, 'w' count
// and 'r' count data....
bool take_usb_request(Io &io, UsbConn &c, int64_t now) {
  if (c.op || c.in.size() < 9) return true;
  char op = static_cast<char>(c.in[0]);
  uint32_t len = get_u32(c.in, 1), timeout = get_u32(c.in, 5);
  if ((op != 'W' && op != 'R' && op != 'P') || len > USB_MAX_TRANSFER) return false;
  if (op != 'R' && c.in.size() < 9 + len) return true;
  if (op == 'P') {
    c.unit = unit_for(io, std::string(c.in.begin() + 9, c.in.begin() + 9 + len));
    c.in.erase(c.in.begin(), c.in.begin() + 9 + len);
    send_usb_reply(c, 'p', Bytes(), 1);
    return take_usb_request(io, c, now);
  }
  Sim &sim = c.unit->sim;
  c.op = op;
  c.len = len;
  c.deadline_ms = now + timeout;
  if (op == 'W') {
    int limit = sim.printer.faults.usb_write_limit;
    c.accepted = limit >= 0 && static_cast<uint32_t>(limit) < len ? limit : len;
    if (c.accepted) sim_input(sim, USB, Bytes(c.in.begin() + 9, c.in.begin() + 9 + c.accepted), now);
    c.in.erase(c.in.begin(), c.in.begin() + 9 + len);
  } else {
    c.in.erase(c.in.begin(), c.in.begin() + 9);
  }
  return true;
}

// Answers the call in progress if it is time; gives when to look again, or -1.
int64_t serve_usb(UsbConn &c, int64_t now) {
  if (c.op == 'W') {
    if (c.accepted == c.len || now >= c.deadline_ms) send_usb_reply(c, 'w', Bytes(), c.accepted);
    return c.op ? c.deadline_ms : -1;
  }
  if (c.op != 'R') return -1;
  Sim &sim = c.unit->sim;
  Bytes &ready = sim.usb_ready;
  bool idle = !ready.empty() && now - sim.usb_ready_ms >= USB_IDLE_MS;
  if (ready.size() >= c.len || idle || now >= c.deadline_ms) {
    size_t n = std::min<size_t>(ready.size(), c.len);
    Bytes out(ready.begin(), ready.begin() + n);
    ready.erase(ready.begin(), ready.begin() + n);
    if (n) sim_log_output(sim, USB, out, now);
    send_usb_reply(c, 'r', out, static_cast<uint32_t>(n));
    return -1;
  }
  return ready.empty() ? c.deadline_ms : std::min(c.deadline_ms, sim.usb_ready_ms + USB_IDLE_MS);
}

void write_serial(Unit &u, int64_t now) {
  std::deque<Piece> &box = u.sim.outbox[SERIAL];
  while (!box.empty() && box.front().due_ms <= now) {
    Bytes &b = box.front().bytes;
    ssize_t n = write(u.master, b.data(), b.size());
    if (n <= 0) return;
    sim_log_output(u.sim, SERIAL, Bytes(b.begin(), b.begin() + n), now);
    b.erase(b.begin(), b.begin() + n);
    if (b.empty()) box.pop_front();
  }
}

// What has come for the USB side, once the printer has been quiet, to the
// USB pty in one write, as one bulk transfer would bring it; gives when to
// look again, or -1.
int64_t write_usb_pty(Unit &u, int64_t now) {
  Sim &sim = u.sim;
  Bytes &ready = sim.usb_ready;
  if (u.usb_pty.master < 0 || ready.empty()) return -1;
  if (now - sim.usb_ready_ms < USB_IDLE_MS) return sim.usb_ready_ms + USB_IDLE_MS;
  ssize_t n = write(u.usb_pty.master, ready.data(), ready.size());
  if (n <= 0) return now + 1;
  sim_log_output(sim, USB, Bytes(ready.begin(), ready.begin() + n), now);
  ready.erase(ready.begin(), ready.begin() + n);
  return ready.empty() ? -1 : now + 1;
}

void read_usb_pty(Unit &u) {
  uint8_t buf[4096];
  ssize_t n = read(u.usb_pty.master, buf, sizeof buf);
  if (n > 0) sim_input(u.sim, USB, Bytes(buf, buf + n), now_ms());
}

void read_serial(Unit &u) {
  uint8_t buf[4096];
  ssize_t n = read(u.master, buf, sizeof buf);
  if (n > 0) sim_input(u.sim, SERIAL, Bytes(buf, buf + n), now_ms());
}

// A printer's serial line, its USB pty if asked, its control port, and the
// links to them.
bool open_unit(Unit &u, const std::string &control, bool usb_pty) {
  u.control_listener = listen_on(control, u.control_port);
  if (u.control_listener < 0 || !open_ptys(u, usb_pty) || !watch_line(u)) {
    std::fprintf(stderr, "vx318sim: cannot open the listener, the pty or its watch: %s\n", std::strerror(errno));
    return false;
  }
  return make_links(u);
}

// ADD USBPORT [LINK...]: the printer on that port, made when there is none.
std::string add_printer(Io &io, const std::string &line) {
  std::istringstream in(line);
  std::string word, port, link;
  in >> word >> port;
  if (port.empty()) return "ERR ADD takes a USB port name\n";
  Unit *u = named_unit(io, port);
  if (!u) {
    std::unique_ptr<Unit> made(new Unit);
    made->usb_port = port;
    while (in >> link) made->links.push_back(link);
    if (!open_unit(*made, io.control_host + ":0", io.usb_pty)) return "ERR cannot open the printer's line or control port\n";
    u = made.get();
    io.units.push_back(std::move(made));
  }
  return "control=" + std::to_string(u->control_port) + "\npty=" + u->pty_path + "\n" + usb_pty_line(*u) + "OK\n";
}

bool read_control(Io &io, Unit &u, Conn &c) {
  char buf[4096];
  ssize_t n = recv(c.fd, buf, sizeof buf, 0);
  if (n <= 0) return false;
  c.in.append(buf, static_cast<size_t>(n));
  size_t eol;
  while ((eol = c.in.find('\n')) != std::string::npos) {
    std::string line = c.in.substr(0, eol);
    c.in.erase(0, eol + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string word;
    std::istringstream(line) >> word;
    std::string reply = word == "ADD" ? add_printer(io, line) : sim_control(u.sim, line, now_ms());
    send_all(c.fd, reply.data(), reply.size());
  }
  return true;
}

bool read_usb(Io &io, UsbConn &c) {
  uint8_t buf[4096];
  ssize_t n = recv(c.fd, buf, sizeof buf, 0);
  if (n <= 0) return false;
  c.in.insert(c.in.end(), buf, buf + n);
  return take_usb_request(io, c, now_ms());
}

int accept_on(int listener) {
  int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd >= 0) {
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  return fd;
}

void min_due(int64_t &next, int64_t t) {
  if (t >= 0 && (next < 0 || t < next)) next = t;
}

int64_t service(Io &io) {
  int64_t now = now_ms();
  for (std::unique_ptr<Unit> &u : io.units) {
    sim_next_due(u->sim, now);
    write_serial(*u, now);
  }
  int64_t next = -1;
  for (UsbConn &c : io.usbs) {
    // A malformed request ends the connection; the next recv() reports it.
    if (!take_usb_request(io, c, now)) shutdown(c.fd, SHUT_RDWR);
    min_due(next, serve_usb(c, now));
  }
  for (std::unique_ptr<Unit> &u : io.units) {
    min_due(next, write_usb_pty(*u, now));
    min_due(next, sim_next_due(u->sim, now));
  }
  return next < 0 ? -1 : std::max<int64_t>(1, next - now);
}

template <class C> void drop_closed(std::vector<C> &conns, const std::vector<int> &closed) {
  for (int fd : closed) {
    close(fd);
    for (size_t i = 0; i < conns.size(); ++i)
      if (conns[i].fd == fd) conns.erase(conns.begin() + static_cast<long>(i));
  }
}

bool quitting(const Io &io) {
  if (g_stop) return true;
  for (const std::unique_ptr<Unit> &u : io.units)
    if (u->sim.quit) return true;
  return false;
}

// What one entry of the poll list stands for.
enum WatchKind { SERIAL_LINE, CONTROL_LISTENER, LINE_EVENTS, USB_PTY, CONTROL, USB_LISTENER, USB_CONN };
struct Watch {
  WatchKind kind;
  Unit *unit;
  size_t index;
};

// The line's events come before the control connections, so that a
// question asked after a close already sees it.
void watch_all(Io &io, std::vector<pollfd> &fds, std::vector<Watch> &watches) {
  auto add = [&](int fd, WatchKind kind, Unit *u, size_t index) {
    fds.push_back({fd, POLLIN, 0});
    watches.push_back({kind, u, index});
  };
  for (std::unique_ptr<Unit> &u : io.units) {
    add(u->master, SERIAL_LINE, u.get(), 0);
    add(u->control_listener, CONTROL_LISTENER, u.get(), 0);
    add(u->line_watch, LINE_EVENTS, u.get(), 0);
    // Without --usb-pty its slot holds -1, which poll passes over.
    add(u->usb_pty.master, USB_PTY, u.get(), 0);
  }
  add(io.usb_listener, USB_LISTENER, nullptr, 0);
  for (std::unique_ptr<Unit> &u : io.units)
    for (size_t i = 0; i < u->controls.size(); ++i) add(u->controls[i].fd, CONTROL, u.get(), i);
  for (size_t i = 0; i < io.usbs.size(); ++i) add(io.usbs[i].fd, USB_CONN, nullptr, i);
}

void run(Io &io) {
  while (!quitting(io)) {
    int64_t wait = service(io);
    std::vector<pollfd> fds;
    std::vector<Watch> watches;
    watch_all(io, fds, watches);
    if (poll(fds.data(), fds.size(), static_cast<int>(std::min<int64_t>(wait, 1000))) <= 0) continue;
    // Closed connections go once every entry was seen, so that indexes hold;
    // a printer added meanwhile comes into the next round's list.
    std::vector<std::pair<Unit *, int>> closed_controls;
    std::vector<int> closed_usbs;
    for (size_t i = 0; i < fds.size(); ++i) {
      const Watch &w = watches[i];
      bool readable = fds[i].revents & POLLIN;
      if (!fds[i].revents) continue;
      switch (w.kind) {
      case SERIAL_LINE: if (readable) read_serial(*w.unit); break;
      case CONTROL_LISTENER: if (readable) w.unit->controls.push_back({accept_on(w.unit->control_listener), ""}); break;
      case LINE_EVENTS: if (readable) read_line_events(*w.unit); break;
      case USB_PTY: if (readable) read_usb_pty(*w.unit); break;
      case USB_LISTENER:
        if (readable) io.usbs.push_back({accept_on(io.usb_listener), io.units.front().get(), Bytes()});
        break;
      case CONTROL:
        if (!read_control(io, *w.unit, w.unit->controls[w.index])) closed_controls.push_back({w.unit, fds[i].fd});
        break;
      case USB_CONN:
        if (!read_usb(io, io.usbs[w.index])) closed_usbs.push_back(fds[i].fd);
        break;
      }
    }
    for (const std::pair<Unit *, int> &closed : closed_controls) drop_closed(closed.first->controls, {closed.second});
    drop_closed(io.usbs, closed_usbs);
  }
}

void on_signal(int) { g_stop = 1; }

} // namespace

int main(int argc, char **argv) {
  Options o;
  if (!parse_args(argc, argv, o)) {
    std::fputs(USAGE, stderr);
    return 2;
  }
  now_ms();
  Io io;
  io.units.emplace_back(new Unit);
  Unit &first = *io.units.front();
  first.links = o.links;
  first.usb_links = o.usb_links;
  io.usb_pty = o.usb_pty;
  for (const std::string &command : o.commands) {
    std::string reply = sim_control(first.sim, command, 0);
    if (reply.rfind("OK", 0) != 0) {
      std::fprintf(stderr, "vx318sim: %s: %s", command.c_str(), reply.c_str());
      return 2;
    }
  }
  io.control_host = o.control.substr(0, o.control.rfind(':'));
  int usb_port = 0;
  io.usb_listener = listen_on(o.usb, usb_port);
  if (io.usb_listener < 0) {
    std::fprintf(stderr, "vx318sim: cannot open the USB listener: %s\n", std::strerror(errno));
    return 1;
  }
  if (!open_unit(first, o.control, o.usb_pty) || !announce(o, usb_port, first)) return 1;
  signal(SIGPIPE, SIG_IGN);
  struct sigaction sa{};
  sa.sa_handler = on_signal;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  run(io);
  for (const std::unique_ptr<Unit> &u : io.units) {
    for (const std::string &link : u->links) unlink(link.c_str());
    for (const std::string &link : u->usb_links) unlink(link.c_str());
  }
  return 0;
}
