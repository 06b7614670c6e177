// The printer link: timed transfers, the serial connection recipe, the port
// library and the status request with its model and firmware checks.
// Every function returns 1 for success and 0 for failure unless it says
// otherwise.
#ifndef VX318UT_WIN32_LINK_H
#define VX318UT_WIN32_LINK_H

#include <windows.h>

#include "core/checks.h"
#include "core/line.h"
#include "core/status_frame.h"
#include "win32/app_state.h"

enum { SERIAL_BAUD = 115200 };

// Moves exactly len bytes before timeout_ms has passed; *moved gets the count
// moved either way.
int timed_write(HANDLE h, const void *buf, DWORD len, DWORD *moved, DWORD timeout_ms);
int timed_read(HANDLE h, void *buf, DWORD len, DWORD *moved, DWORD timeout_ms);

// Where serial_open stopped.
enum SerialStep {
    SERIAL_OK = 0,
    SERIAL_STEP_OPEN,
    SERIAL_STEP_READ_LINE,
    SERIAL_STEP_PARSE_MODE,
    SERIAL_STEP_WRITE_LINE,
    SERIAL_STEP_READ_TIMEOUTS,
    SERIAL_STEP_WRITE_TIMEOUTS,
};

// Points at which serial_open reports progress.
enum SerialEvent {
    SERIAL_EVENT_OPENED,
    SERIAL_EVENT_LINE_READ,
};

typedef void (*SerialHook)(void *context, SerialEvent event);

// Device name opened for a queue port, in the device namespace: TGCOM3 opens
// \\.\COM3, COM1: opens \\.\COM1.
void serial_device_name(PortKind kind, const char *port_name, char out[TEXT_MAX]);

// Opens and configures the queue's serial device. Returns INVALID_HANDLE_VALUE
// and the failed step in *failed (with the system error code of that step left
// in GetLastError) when any step fails; the device is closed again then.
HANDLE serial_open(PortKind kind, const char *port_name, SerialStep *failed,
                   SerialHook hook, void *context);
void serial_close(HANDLE h);

// The system calls that open, configure and close a serial connection, in
// one place so that a test can stand in for the device and see what the
// connection asks of it.
struct SerialCalls {
    HANDLE(WINAPI *create_file)(LPCSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);
    BOOL(WINAPI *purge)(HANDLE, DWORD);
    BOOL(WINAPI *get_state)(HANDLE, LPDCB);
    BOOL(WINAPI *build_dcb)(LPCSTR, LPDCB);
    BOOL(WINAPI *set_state)(HANDLE, LPDCB);
    BOOL(WINAPI *get_timeouts)(HANDLE, LPCOMMTIMEOUTS);
    BOOL(WINAPI *set_timeouts)(HANDLE, LPCOMMTIMEOUTS);
    BOOL(WINAPI *clear_error)(HANDLE, LPDWORD, LPCOMSTAT);
    BOOL(WINAPI *close)(HANDLE);
};

// The calls serial_open, serial_line_settings and serial_close make from
// now on; NULL gives them the system's own again.
void serial_use_calls(const SerialCalls *calls);

// Fills the DCB from the mode text for baud, 8 data bits, no parity, one
// stop bit, then sets the printer's flow control. 0 when the text does not
// parse.
int serial_line_settings(DWORD baud, DCB *dcb);

// The maker's port library, reached by ordinal. Loaded on first need from
// the program's folder or the system folder; 0 when it is in neither (the
// system's error code says why). Reads and writes load it themselves, and
// fail as the library would when it cannot be loaded. A read whose count
// is more than was asked for fails, with the count 0. The library takes
// one call at a time: a call from another thread waits for its turn, and
// *turn_ms, when given, gets how long it waited; the timeout runs from then.
extern const char PORTLIB_FILE[];
int portlib_load(void);
// As portlib_load, from the system folder alone: for a run that may not
// take it from the program's folder.
int portlib_load_from_system_folder(void);
int portlib_write(const char *port_name, const void *buf, DWORD len, DWORD timeout_ms, DWORD *turn_ms = nullptr);
int portlib_read(const char *port_name, void *buf, DWORD len, DWORD *count, DWORD timeout_ms,
                 DWORD *turn_ms = nullptr);

// An open serial connection as a transport: its reads end within the port
// time-outs of serial_open, whatever the budget, but a read with none takes
// only what the port holds already; discard purges the port.
class SerialPort : public LinkTransport {
public:
    explicit SerialPort(HANDLE h) : h_(h) {}
    int write(const unsigned char *bytes, std::uint32_t len, std::uint32_t timeout_ms) override;
    int read(unsigned char *dst, std::uint32_t want, std::uint32_t budget_ms, std::uint32_t *count) override;
    void discard() override;

private:
    HANDLE h_;
};

// The system's millisecond tick, and Sleep.
class TickClock : public Clock {
public:
    std::uint32_t now() override;
    void wait(std::uint32_t ms) override;
};
TickClock &tick_clock();

// The port library's line to the printer of one port name. What a printer
// sent late waits for the next read of its own port, so each port has one
// such line, whose state lasts from one operation to the next; workers on
// different ports may use theirs at once, the library's calls taking turns.
Line &usb_line(const char *port_name);

// The serial connection of one operation, with its line.
struct SerialLine {
    SerialPort port;
    Line line;
    explicit SerialLine(HANDLE h) : port(h), line(line_on(port, tick_clock())) {}
    SerialLine(const SerialLine &) = delete;
    SerialLine &operator=(const SerialLine &) = delete;
};

// The line settings of baud written again before a status request. 0, with
// the port's errors cleared, when they cannot be read or parsed.
int serial_refresh_line(HANDLE h, DWORD baud);

// The line settings refreshed, then the status request of the line.
int request_status_serial(HANDLE h, Line &line, DWORD baud, unsigned char out[STATUS_REPLY_SIZE]);
// The same on a line of its own, for a connection used for nothing else.
int request_status_serial_once(HANDLE h, DWORD baud, unsigned char out[STATUS_REPLY_SIZE]);
int request_status_usb(const char *port_name, unsigned char out[STATUS_REPLY_SIZE], DWORD budget_ms);

int query_firmware_version(const char *port_name, DWORD *version, DWORD timeout_ms);
int query_apply_gate(const char *port_name, DWORD *flag, DWORD timeout_ms);
int firmware_check(const char *port_name, DWORD gate_timeout_ms);

#endif
