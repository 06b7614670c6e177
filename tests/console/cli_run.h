// Runs the real vx318cli.exe from the build, as a script would: arguments,
// standard input, and what it writes to standard output and error.
#ifndef VX318UT_TESTS_CONSOLE_CLI_RUN_H
#define VX318UT_TESTS_CONSOLE_CLI_RUN_H

#include <string>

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

#endif
