// Everything the simulator holds apart from its file descriptors: the
// printer, the reply pieces waiting for their time on each transport, the
// bytes a USB read may collect, the wire log and the control commands.
#pragma once

#include "printer.h"

#include <deque>
#include <string>

struct LogEntry {
  int64_t ms;          // since the log was last cleared
  bool to_printer;
  Transport transport;
  Bytes bytes;
};

struct Sim {
  Printer printer;
  std::deque<Piece> outbox[2];   // pieces not yet due, in sending order
  Bytes usb_ready;               // due bytes a USB read has not taken yet
  int64_t usb_ready_ms = 0;      // when the last of them became due
  std::vector<LogEntry> log;
  int64_t log_origin_ms = 0;
  int line_holders = 0;          // open handles on the serial line's far end
  bool quit = false;
};

// Bytes that came in on a transport: logged, parsed, replies queued.
void sim_input(Sim &sim, Transport t, const Bytes &in, int64_t now_ms);

// Bytes the printer put on the wire (a pty write, a USB read's reply).
void sim_log_output(Sim &sim, Transport t, const Bytes &out, int64_t now_ms);

// Moves USB pieces that are due into usb_ready; gives the next due time of
// either outbox, or -1.
int64_t sim_next_due(Sim &sim, int64_t now_ms);

// Someone opened (+1) or closed (-1) the far end of the serial line.
void sim_line_event(Sim &sim, int change);

// One control command line; returns the reply lines, the last "OK" or "ERR ...".
std::string sim_control(Sim &sim, const std::string &line, int64_t now_ms);

std::string hex(const Bytes &b);
