// The console program from its words to its exit code: the same on every
// platform, with what differs given by the platform's entry point.
#ifndef VX318UT_CONSOLE_PROGRAM_H
#define VX318UT_CONSOLE_PROGRAM_H

#include <cstddef>
#include <string>
#include <vector>

// The words after the program's name, in UTF-8. bad_argument is the number
// (from 1) of a word that could not be kept whole, else 0. Gives the exit
// code.
int run_program(const std::vector<std::string> &args, std::size_t bad_argument);

// Each platform's own part of a run.

// --help's text, with the settings' paragraph both platforms share.
std::string usage_text(void);
extern const char USAGE_SETTINGS[];

// From here on a run ended from outside (Ctrl+C, a closed console or
// terminal) writes its report first.
void watch_interruptions(void);

// Takes out of args, before any "--", the options only this platform has;
// gives the first one's refusal, or "".
std::string take_platform_options(std::vector<std::string> *args);

// Before a command runs: repairs left by a run that was killed, and what
// every command needs. EXIT_DONE, or the code to report with *error.
int prepare_commands(std::string *error);

#endif
