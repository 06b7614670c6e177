// The fair floor of a USB exchange: the same bytes through the port
// library stand-in and the simulated printer, with nothing of the
// program's around them.
#ifndef VX318UT_TESTS_BENCH_FLOOR_EXCHANGE_H
#define VX318UT_TESTS_BENCH_FLOOR_EXCHANGE_H

// Replays SCRIPT, blank-separated steps "W<hex>" (one write of those
// bytes) and "R<count>" (one read of exactly that many), through the
// tgfilo.dll beside this program, once the connection to the simulator is
// open. The microseconds the steps took, or -1 when a step failed or
// brought fewer bytes.
int floor_exchange(const char *script);

#endif
