// The fair floor of a USB exchange: the same bytes through the port
// library stand-in and the simulated printer, with nothing of the
// program's around them.
#ifndef VX318UT_TESTS_BENCH_FLOOR_EXCHANGE_H
#define VX318UT_TESTS_BENCH_FLOOR_EXCHANGE_H

#include <windows.h>

#include <vector>

typedef DWORD(WINAPI *PortlibEntry)(DWORD unit, const char *port_name, void *buf, DWORD len, DWORD *count,
                                    DWORD timeout_ms);

struct FloorStep {
    bool write;
    std::vector<unsigned char> bytes;   // written, or room for the read
};

// The bytes HEX spells, two digits a byte; false when it is empty or
// holds anything else.
bool floor_hex_bytes(const char *hex, std::vector<unsigned char> &bytes);

// SCRIPT's exchange, once the connection to the simulator is open, to be
// replayed as often as asked.
class FloorExchange {
public:
    explicit FloorExchange(const char *script);
    // Whether the script was whole and the stand-in's entry points found.
    bool ready() const;
    // Whether every step did its work.
    bool replay();

private:
    std::vector<FloorStep> steps_;
    PortlibEntry write_;
    PortlibEntry read_;
};

// Replays SCRIPT, blank-separated steps "W<hex>" (one write of those
// bytes) and "R<count>" (one read of exactly that many), through the
// tgfilo.dll beside this program, once the connection to the simulator is
// open. The microseconds the steps took, or -1 when a step failed or
// brought fewer bytes.
int floor_exchange(const char *script);

#endif
