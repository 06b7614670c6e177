// vx318cli of the native build run as a script runs it: its exit code,
// the one JSON object it writes with --json, and its complaints; and the
// simulated printer's two sides as the console names them.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct NativeRun {
    int exit_code = -1;
    nlohmann::json report;  // null unless standard output was one JSON object
    std::string out;
    std::string err;
};

// ARGS after the program's name; with CUPS_SERVER as the test set it.
NativeRun run_native_cli(const std::vector<std::string> &args);

// The same as the account nobody, with none of its groups.
NativeRun run_native_cli_as_nobody(const std::vector<std::string> &args);

// The same with INPUT on its standard input, through a pipe.
NativeRun run_native_cli_fed(const std::vector<std::string> &args, const std::string &input);

// The same, sent SIGTERM after SECONDS.
NativeRun run_native_cli_ended(const std::vector<std::string> &args, int seconds);

// The shard's simulator: its serial pseudo-terminal as /dev/pts/N (a
// device path), its printer-class side as usb:LINK.
std::string sim_serial_device(void);
std::string sim_usb_device(void);

// No CUPS server answers: a port nothing listens on.
void without_cups(void);
