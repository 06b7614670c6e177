// Runs the real vx318cli.exe from the build, as a script would: arguments,
// standard input, and what it writes to standard output and error.
#ifndef VX318UT_TESTS_CONSOLE_CLI_RUN_H
#define VX318UT_TESTS_CONSOLE_CLI_RUN_H

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/simctl/simctl.h"

struct CliResult {
    bool ran = false;
    unsigned long exit_code = 0;
    std::string out;
    std::string err;
};

// ARGS is the command-line tail as it would be typed, quotes included.
CliResult run_cli(const std::string &args, const std::string &input = "");

// The same for the console program EXE (a Windows path), wherever it lies.
CliResult run_cli_at(const std::string &exe, const std::string &args, const std::string &input = "");

// The one JSON object of a --json run, checked to be one object whose
// exit_code is the program's; its first printer's part, or an empty object.
nlohmann::json report_of(const CliResult &r);
nlohmann::json first_printer(const CliResult &r);

std::string quoted(const std::string &queue);

// Known values on the simulated printer, the wire log cleared.
void store_known_values();

// The set commands sent, by their first bytes.
int set_commands_sent(const std::vector<WireChunk> &log);

// A folder of its own for the files a test writes, as a Windows path.
std::string scratch_dir(const char *name);
std::string file_text(const std::string &path);
bool write_text_file(const std::string &path, const std::string &text);
// The names of the .json files in dir.
std::vector<std::string> files_in(const std::string &dir);
std::string computer_name();

#endif
