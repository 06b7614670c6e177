#include "console/options.h"

#include <cstring>

namespace {

// A whole number in text, no sign, at most DIGITS digits and MOST.
bool parse_whole(const std::string &text, std::size_t digits, unsigned most, unsigned *out)
{
    if (text.empty() || text.size() > digits)
        return false;
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > most)
        return false;
    *out = value;
    return true;
}

// The whole number of seconds in text, 0 to MOST_WAIT_SECONDS.
bool parse_seconds(const std::string &text, unsigned *out)
{
    return parse_whole(text, 5, MOST_WAIT_SECONDS, out);
}

// A device address as the printer shows it, six pairs of hex digits
// between colons, into upper case.
bool parse_address(const std::string &text, std::string *out)
{
    if (text.size() != 17)
        return false;
    std::string upper = text;
    for (size_t i = 0; i < upper.size(); ++i) {
        char &c = upper[i];
        if (i % 3 == 2) {
            if (c != ':')
                return false;
            continue;
        }
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
        if ((c < '0' || c > '9') && (c < 'A' || c > 'F'))
            return false;
    }
    *out = upper;
    return true;
}

// A whole number of workers from 1 to 999.
bool parse_jobs(const std::string &text, unsigned *out)
{
    unsigned jobs = 0;
    if (!parse_whole(text, 3, 999, &jobs) || jobs == 0)
        return false;
    *out = jobs;
    return true;
}

// The options that take a value.
enum Valued { VALUED_NONE, VALUED_BACKUP, VALUED_WAIT, VALUED_ADDRESS, VALUED_NAME, VALUED_JOBS };

Valued valued_option(const std::string &name)
{
    static const struct {
        const char *name;
        Valued valued;
    } VALUED[] = {
        {"--backup", VALUED_BACKUP}, {"--wait", VALUED_WAIT}, {"--address", VALUED_ADDRESS},
        {"--name", VALUED_NAME},     {"--jobs", VALUED_JOBS},
    };
    for (const auto &v : VALUED) {
        if (name == v.name)
            return v.valued;
    }
    return VALUED_NONE;
}

bool flag_option(const std::string &word, Options *out)
{
    struct Flag {
        const char *name;
        bool Options::*field;
    };
    static const Flag FLAGS[] = {
        {"--json", &Options::json},         {"--yes", &Options::yes},
        {"--help", &Options::help},         {"-h", &Options::help},
        {"/?", &Options::help},             {"--version", &Options::version},
        {"--quiet", &Options::quiet},       {"--dry-run", &Options::dry_run},
        {"--all", &Options::all},           {"--with-name", &Options::with_name},
        {"--csv", &Options::csv},           {"--any-printer", &Options::any_printer},
    };
    for (const Flag &flag : FLAGS) {
        if (word == flag.name) {
            out->*flag.field = true;
            return true;
        }
    }
    return false;
}

std::string take_value(Valued option, const std::string &value, Options *out)
{
    if (option == VALUED_ADDRESS) {
        std::string address;
        if (!parse_address(value, &address))
            return "--address needs a device address such as 00:1B:2C:3D:4E:5F";
        out->addresses.push_back(address);
        return "";
    }
    if (option == VALUED_NAME) {
        if (out->name_given)
            return "--name is given once";
        out->name = value;
        out->name_given = true;
        return "";
    }
    if (option == VALUED_JOBS)
        return parse_jobs(value, &out->jobs) ? "" : "--jobs needs a whole number of printers from 1 to 999";
    if (option == VALUED_BACKUP) {
        if (value.empty())
            return "--backup needs a folder";
        out->backup = value;
        out->backup_given = true;
        return "";
    }
    if (!parse_seconds(value, &out->wait_seconds))
        return "--wait needs a whole number of seconds from 0 to 86400";
    return "";
}

}  // namespace

std::string parse_options(const std::vector<std::string> &args, Options *out)
{
    Options options;
    bool options_ended = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &word = args[i];
        if (options_ended || word.empty() || word == "-" || (word[0] != '-' && word != "/?")) {
            options.words.push_back(word);
            continue;
        }
        if (word == "--") {
            options_ended = true;
            options.operands_from = options.words.size();
            continue;
        }
        if (flag_option(word, &options))
            continue;
        const size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const Valued valued = valued_option(name);
        if (valued == VALUED_NONE)
            return "unknown option " + name;
        std::string value;
        if (equals != std::string::npos) {
            value = word.substr(equals + 1);
        } else if (i + 1 < args.size() && args[i + 1].compare(0, 2, "--") != 0) {
            // An option after it is one left without its value, not a
            // folder named --json.
            value = args[++i];
        } else {
            return name + " needs a value";
        }
        const std::string fault = take_value(valued, value, &options);
        if (!fault.empty())
            return fault;
    }
    *out = options;
    return "";
}

bool selects_printers(const Options &options)
{
    return !options.addresses.empty() || options.name_given;
}

std::string check_options_for(const Options &options)
{
    const std::string command = options.words.empty() ? "" : options.words[0];
    const bool profile_reads = command == "get" || command == "diff" || command == "apply";
    const bool fleet = profile_reads || command == "inventory";
    // save writes one printer's profile: --all only with what chooses it.
    const bool chooses_one = command == "save" || command == "set";
    if (options.all && !fleet && !(chooses_one && selects_printers(options)))
        return "--all is for get, diff, apply and inventory, and for save and set with --address or --name";
    if (selects_printers(options) && !fleet && command != "save" && command != "set")
        return "--address and --name are for get, set, apply, diff, save and inventory";
    if (options.jobs != 0 && !fleet)
        return "--jobs is for get, diff, apply and inventory";
    if (options.csv && command != "inventory")
        return "--csv is for inventory";
    if (options.csv && options.json)
        return "--csv and --json cannot both be given";
    if (options.any_printer && command != "apply")
        return "--any-printer is for apply";
    if (options.dry_run && command != "apply")
        return "--dry-run is for apply";
    if (options.backup_given && command != "apply")
        return "--backup is for apply";
    if (options.with_name && command != "save")
        return "--with-name is for save";
    return "";
}
