// The console program's command line: the words of the command and the
// options among them.
#ifndef VX318UT_CONSOLE_OPTIONS_H
#define VX318UT_CONSOLE_OPTIONS_H

#include <cstdint>
#include <string>
#include <vector>

enum { DEFAULT_WAIT_SECONDS = 30, MOST_WAIT_SECONDS = 86400 };

struct Options {
    std::vector<std::string> words;  // the command and its operands
    size_t operands_from = SIZE_MAX;  // words from here on came after "--": never options nor settings
    bool json = false;
    bool yes = false;
    bool help = false;
    bool version = false;
    bool quiet = false;
    bool dry_run = false;
    bool all = false;
    bool with_name = false;
    bool backup_given = false;
    std::string backup;
    unsigned wait_seconds = DEFAULT_WAIT_SECONDS;
    bool csv = false;
    bool any_printer = false;
    std::vector<std::string> addresses;  // --address, upper case, in the order given
    bool name_given = false;
    std::string name;                    // --name
    unsigned jobs = 0;                   // --jobs; 0 for as many as the printers allow
};

// Whether the command line chooses printers by what they hold.
bool selects_printers(const Options &options);

// Gives "" with the command line (without the program's name) in *out, or
// the usage error. An option's value may follow it as the next word or
// after "="; "--" ends the options, and the words after it are operands
// only (a queue named like a setting or an option). An unknown option is named without what
// follows its "=", which may be a secret typed where it does not belong.
std::string parse_options(const std::vector<std::string> &args, Options *out);

// Gives "" or the usage error of an option given to a command that does
// not take it.
std::string check_options_for(const Options &options);

#endif
