#include "console/options.h"

#include <cstring>

namespace {

// The whole number of seconds in text, no sign, 0 to MOST_WAIT_SECONDS.
bool parse_seconds(const std::string &text, unsigned *out)
{
    if (text.empty() || text.size() > 5)
        return false;
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > MOST_WAIT_SECONDS)
        return false;
    *out = value;
    return true;
}

// The options that take a value.
enum Valued { VALUED_NONE, VALUED_BACKUP, VALUED_WAIT };

Valued valued_option(const std::string &name)
{
    if (name == "--backup")
        return VALUED_BACKUP;
    if (name == "--wait")
        return VALUED_WAIT;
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
        if (options_ended || word.empty() || (word[0] != '-' && word != "/?")) {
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

std::string check_options_for(const Options &options)
{
    const std::string command = options.words.empty() ? "" : options.words[0];
    const bool profile_reads = command == "get" || command == "diff" || command == "apply";
    if (options.all && !profile_reads)
        return "--all is for get, diff and apply";
    if (options.dry_run && command != "apply")
        return "--dry-run is for apply";
    if (options.backup_given && command != "apply")
        return "--backup is for apply";
    if (options.with_name && command != "save")
        return "--with-name is for save";
    return "";
}
