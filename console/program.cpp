#include "console/program.h"

#include <cstdio>

#include <exception>
#include <new>

#include "console/commands.h"
#include "console/options.h"
#include "console/report.h"
#include "console/text.h"

const char USAGE_SETTINGS[] =
    "Settings: poweroff, autosleep (0 to 255); cmdsys (0, 1, 3); autosleep_off\n"
    "(0, 1, 3, 6, 18, 36, 54, 72, 255 as the printer stores them); powersave (0, 1,\n"
    "2); devicefind (0, 1); devname (1 to 12 characters); pin (on, off); address\n"
    "(read only). get reads every setting when none is named. reset returns\n"
    "every setting to its factory value, then reads them all again. pin=on takes\n"
    "the PIN code from standard input, or asks for it twice without echo; never\n"
    "give it on the command line.\n"
    "\n";

namespace {

typedef void (*Command)(const Options &options);

Command command_named(const std::string &name)
{
    static const struct {
        const char *name;
        Command run;
    } COMMANDS[] = {
        {"list", command_list}, {"get", command_get},   {"set", command_set},     {"reset", command_reset},
        {"save", command_save}, {"diff", command_diff}, {"apply", command_apply}, {"inventory", command_inventory},
    };
    for (const auto &c : COMMANDS) {
        if (name == c.name)
            return c.run;
    }
    return nullptr;
}

// At most the first COUNT bytes of UTF-8 TEXT, never half a character.
std::string first_characters(const std::string &text, size_t count)
{
    if (text.size() <= count)
        return text;
    while (count > 0 && (static_cast<unsigned char>(text[count]) & 0xC0) == 0x80)
        --count;
    return text.substr(0, count);
}

// Everything between the command line and the report.
void run(const Options &options)
{
    if (options.words.empty()) {
        report_usage("no command given");
        return;
    }
    report_command(options.words[0]);
    const Command command = command_named(options.words[0]);
    if (command == nullptr) {
        report_usage("unknown command " + without_controls(first_characters(options.words[0], 20)));
        return;
    }
    const std::string misplaced = check_options_for(options);
    if (!misplaced.empty()) {
        report_usage(misplaced);
        return;
    }
    std::string error;
    const int code = prepare_commands(&error);
    if (code != EXIT_DONE) {
        report_failure(code, error);
        return;
    }
    command(options);
}

}  // namespace

int run_program(const std::vector<std::string> &args, std::size_t bad_argument)
{
    bool json = false;
    bool quiet = false;
    for (const std::string &arg : args) {
        if (arg == "--")
            break;
        json = json || arg == "--json";
        quiet = quiet || arg == "--quiet";
    }
    report_start(json, quiet);
    watch_interruptions();
    if (bad_argument != 0) {
        report_usage("argument " + std::to_string(bad_argument)
                     + " is not valid Unicode text: it cannot name a queue or a file whole");
        return report_end();
    }
    std::vector<std::string> words = args;
    const std::string refused = take_platform_options(&words);
    if (!refused.empty()) {
        report_usage(refused);
        return report_end();
    }
    Options options;
    const std::string fault = parse_options(words, &options);
    if (!fault.empty()) {
        report_usage(fault);
        return report_end();
    }
    if (options.help || options.version) {
        const std::string text = options.help ? usage_text() : std::string("vx318cli ") + VX318UT_VERSION + "\n";
        if (!json)
            fputs(text.c_str(), stdout);
        report_field(options.help ? "help" : "version", options.help ? text : VX318UT_VERSION);
        return report_end();
    }
    // Nothing may end the program without its report.
    try {
        run(options);
    } catch (const std::bad_alloc &) {
        report_failure(EXIT_PRINTER, "the program ran out of memory");
    } catch (const std::exception &e) {
        report_failure(EXIT_PRINTER, std::string("unexpected failure: ") + e.what());
    } catch (...) {
        report_failure(EXIT_PRINTER, "unexpected failure");
    }
    return report_end();
}
