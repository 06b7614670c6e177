// What a run of the console program says: lines of text or one JSON object
// on standard output, progress and complaints on standard error, and the
// exit code. Every word the program writes to standard output goes through
// here; with --json exactly one object is written, whatever happened, and
// nothing at all once it has been. Every text is UTF-8: at a console it is
// written as characters, to a file or a pipe as UTF-8 bytes.
#ifndef VX318UT_CONSOLE_REPORT_H
#define VX318UT_CONSOLE_REPORT_H

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

// Ordered so that the run's code is the highest of its printers'.
enum ExitCode {
    EXIT_DONE = 0,
    EXIT_DIFFERS = 1,  // diff or apply --dry-run: a setting differs
    EXIT_USAGE = 2,    // bad usage, value, profile or file; nothing was sent
    EXIT_QUEUE = 3,    // the queue, driver, port kind or model is wrong
    EXIT_PRINTER = 4,  // a printer operation failed or was interrupted, or the queues could not be listed
    EXIT_BUSY = 5,     // another run holds the printer
};

void report_start(bool json, bool quiet);
void report_command(const std::string &command);

// A progress line on standard error; --quiet drops it.
void report_progress(const std::string &line);

// A failure said on standard error at once; with --json and --quiet only
// the JSON says it.
void report_complaint(const std::string &line);

// A line of standard output in text mode; nothing with --json. Written as
// it is: the caller escapes what came from a printer.
void report_line(const std::string &line);

// One printer's part of the JSON report; its "queue", "exit_code" and
// "error" (null, or the error's text) are set here, and its code counts
// towards the run's.
void report_printer(const std::string &queue, int code, const std::string &error, nlohmann::json entry);

// A run in parallel keeps the report in its printers' order: while a
// thread works on the printer at INDEX, its report_line and report_printer
// calls are held in that printer's place, which is written once it and
// every place before it have ended; a run ended from outside writes the
// places that had ended too. Progress and complaints go out at once.
void report_places_open(std::size_t printers);
void report_place_take(std::size_t index);  // this thread's calls go to the place
void report_place_end(std::size_t index);   // and no longer

// Something of the JSON report beside the printers.
void report_field(const char *name, nlohmann::json value);

// The run's own failure, apart from any printer's: a usage error, a file.
void report_failure(int code, const std::string &error);

// A usage error: one line and a pointer to --help.
int report_usage(const std::string &what);

// The run was stopped from outside (Ctrl+C, a closed console): its report
// is written at once, with "interrupted: WHAT" as the run's error and at
// least EXIT_PRINTER, as the operation in hand did not end. Gives 1, or 0
// when the report had already been written; the run's exit code either way.
int report_interrupted(const std::string &what, int *code);

// Writes the JSON object when asked for one, unless an interruption has
// written it already; gives the run's exit code.
int report_end(void);

#endif
