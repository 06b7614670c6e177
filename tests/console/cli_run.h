// Runs the real vx318cli.exe from the build, as a script would: arguments,
// standard input, and what it writes to standard output and error.
#ifndef VX318UT_TESTS_CONSOLE_CLI_RUN_H
#define VX318UT_TESTS_CONSOLE_CLI_RUN_H

#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/simctl/simctl.h"

struct CliResult {
    bool ran = false;
    unsigned long exit_code = 0;
    std::string out;
    std::string err;
    std::string raw_out;  // standard output as written, its CRs kept
};

// ARGS is the command-line tail as it would be typed, quotes included, in
// UTF-8; a surrogate's own three bytes give a lone surrogate.
CliResult run_cli(const std::string &args, const std::string &input = "");

// The same for the console program EXE (a Windows path), wherever it lies.
CliResult run_cli_at(const std::string &exe, const std::string &args, const std::string &input = "");

// A run that goes on while the test works on it. Standard input and error
// are pipes of the test's unless handles (a console's) are given; standard
// output is always a pipe.
class CliProcess {
public:
    CliProcess() = default;
    ~CliProcess();
    CliProcess(const CliProcess &) = delete;
    CliProcess &operator=(const CliProcess &) = delete;

    // INPUT goes to the standard input pipe, which is then closed.
    bool start(const std::string &exe, const std::string &args, const std::string &input = "",
               HANDLE input_handle = nullptr, HANDLE error_handle = nullptr, DWORD flags = CREATE_NO_WINDOW);
    DWORD pid() const { return pid_; }
    // Whether the program ends within TIMEOUT_MS; its output may still be
    // on the way (a console of its own may hold its pipes open).
    bool ends_within(DWORD timeout_ms) const;
    // Waits for the end, ending the program after TIMEOUT_MS, and for the
    // end of its output.
    CliResult finish(DWORD timeout_ms = 120000);

private:
    HANDLE process_ = nullptr;
    DWORD pid_ = 0;
    HANDLE out_ = nullptr;
    HANDLE err_ = nullptr;
    std::string out_text_;
    std::string err_text_;
    std::thread out_reader_;
    std::thread err_reader_;
};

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
