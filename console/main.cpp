// vx318cli: the settings of VX-318 printers from scripts. The operations are
// the windows' own; this file reads the command line and reports.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "console/device.h"
#include "console/profile.h"
#include "console/setting_names.h"
#include "link/link.h"
#include "link/modules.h"
#include "link/port_redirect.h"
#include "protocol/commands.h"
#include "protocol/input_rules.h"
#include "resources/resource.h"
#include "settings/messages.h"
#include "settings/queues.h"
#include "state/app_state.h"

namespace {

enum ExitCode {
    EXIT_DONE = 0,
    EXIT_PRINTER = 1,  // a printer operation failed
    EXIT_USAGE = 2,    // bad usage or a bad value
    EXIT_QUEUE = 3,    // the queue, driver, port kind or model is wrong
};

const char USAGE[] =
    "Usage:\n"
    "  vx318cli list\n"
    "  vx318cli get QUEUE [SETTING...] [--json]\n"
    "  vx318cli set QUEUE SETTING=VALUE... [--yes]\n"
    "  vx318cli reset QUEUE --yes [--json]\n"
    "  vx318cli save QUEUE FILE\n"
    "  vx318cli diff QUEUE FILE [--json]\n"
    "  vx318cli apply FILE QUEUE... [--backup DIR] [--json] [--yes]\n"
    "\n"
    "Settings: poweroff, autosleep (0 to 255); cmdsys (0, 1, 3); autosleep_off\n"
    "(0, 1, 3, 6, 18, 36, 54, 72, 255 as the printer stores them); powersave (0, 1,\n"
    "2); devicefind (0, 1); devname (1 to 12 characters); pin (on, off); address\n"
    "(read only). get reads every setting when none is named. reset returns\n"
    "every setting to its factory value, then reads them all again; it asks\n"
    "for --yes. pin=on takes the PIN code from standard input, or asks for it\n"
    "without echo; never give it on the command line.\n"
    "\n"
    "A profile (save) holds every setting above but pin and address, with the\n"
    "printer's address and the time it was read. diff lists the settings that\n"
    "differ from a profile; apply changes only those, on each queue in turn,\n"
    "reads them back and reports per printer; --backup DIR first saves each\n"
    "printer's own profile there.\n"
    "\n"
    "--yes     go on when the printer's firmware cannot be confirmed for a change\n"
    "--json    one JSON object on standard output\n"
    "--backup  with apply: the folder for each printer's profile before a change\n"
    "\n"
    "Exit codes: 0 success (diff: no setting differs); 1 a printer operation\n"
    "failed (diff: a setting differs); 2 bad usage, a bad value or a bad profile;\n"
    "3 the queue, driver, port kind or model is wrong.\n";

int usage_error(const char *what, const char *detail)
{
    fprintf(stderr, "vx318cli: %s%s\n\n%s", what, detail, USAGE);
    return EXIT_USAGE;
}

// The last complaint, without the program's name: apply's report of a
// printer repeats it.
std::string s_last_complaint;

void complain(const std::string &what)
{
    s_last_complaint = what;
    fprintf(stderr, "vx318cli: %s\n", what.c_str());
}

void print_message(const char *prefix, UINT id, DWORD error)
{
    char text[FORMATTED_MAX];
    message_line(id, error, text);
    complain(std::string(prefix) + text);
}

// The command line split into words and the flags among them.
struct Args {
    std::vector<std::string> words;
    bool json = false;
    bool yes = false;
    bool help = false;
    std::string backup;
};

int parse_args(int argc, char **argv, Args *args)
{
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--help" || word == "/?")
            args->help = true;
        else if (word == "--json")
            args->json = true;
        else if (word == "--yes")
            args->yes = true;
        else if (word == "--backup" && i + 1 < argc)
            args->backup = argv[++i];
        else if (word.size() > 1 && word[0] == '-')
            // Never what follows an "=": it may be a secret typed where it
            // does not belong.
            return usage_error("unknown option ", word.substr(0, word.find('=')).c_str());
        else
            args->words.push_back(word);
    }
    return EXIT_DONE;
}

const char *port_kind_name(PortKind kind)
{
    switch (kind) {
    case PORT_USB:
        return "usb";
    case PORT_ALIAS_COM:
        return "com-alias";
    case PORT_COM:
        return "com";
    case PORT_UNSUPPORTED:
        break;
    }
    return "unsupported";
}

void print_queue(const char *name, const char *port, void *)
{
    printf("%s\t%s\t%s\n", name, port, port_kind_name(classify_port(port)));
}

// The start-up checks of the windows, for the queue named: everything the
// operations need goes to g_app. Gives EXIT_DONE or the code to end with.
int open_queue(const char *queue)
{
    if (!driver_key_present()) {
        print_message("", IDS_NO_DRIVER_KEY, 0);
        return EXIT_QUEUE;
    }
    if (!queue_exists(queue) || !queue_has_right_driver(queue)) {
        complain(std::string("no printer queue named \"") + queue + "\" uses the " + DRIVER_NAME + " driver");
        return EXIT_QUEUE;
    }
    switch (learn_queue(queue)) {
    case QUEUE_NO_INFO_PATH:
        complain(TEXT_NO_INFO_PATH);
        return EXIT_QUEUE;
    case QUEUE_NOT_INSTALLED:
        print_message("", IDS_NO_DRIVER_KEY, 0);
        return EXIT_QUEUE;
    case QUEUE_NO_INFO_MODULE:
        complain(TEXT_NO_INFO_MODULE);
        return EXIT_QUEUE;
    case QUEUE_OK:
        break;
    }
    if (g_app.port_kind == PORT_UNSUPPORTED) {
        print_message("", IDS_READ_UNSUPPORTED, 0);
        return EXIT_QUEUE;
    }
    if (g_app.port_kind == PORT_USB && !portlib_load()) {
        complain(std::string("the USB port library ") + PORTLIB_FILE
                 + " is not installed: put the maker's " + PORTLIB_FILE + " beside vx318cli.exe");
        return EXIT_QUEUE;
    }
    return EXIT_DONE;
}

nlohmann::json json_of(int setting, const Reading &r)
{
    if (!r.ok)
        return nullptr;
    switch (SETTING_NAMES[setting].kind) {
    case KIND_NAME:
    case KIND_ADDRESS:
        return r.text;
    case KIND_PIN:
        return r.number == 0;
    case KIND_NUMBER:
    case KIND_CHOICE:
        break;
    }
    return r.number;
}

void print_reading(int setting, const Reading &r)
{
    const char *name = SETTING_NAMES[setting].name;
    if (!r.ok) {
        // No "=": a script cannot take the line for a value.
        printf("%s unreadable\n", name);
        char prefix[64];
        wsprintfA(prefix, "%s: ", name);
        print_message(prefix, IDS_READ_FAILED, r.error);
        return;
    }
    switch (SETTING_NAMES[setting].kind) {
    case KIND_NAME:
    case KIND_ADDRESS:
        printf("%s=%s\n", name, r.text);
        break;
    case KIND_PIN:
        printf("%s=%s\n", name, pin_word(r.number));
        break;
    case KIND_NUMBER:
    case KIND_CHOICE:
        printf("%s=%lu\n", name, static_cast<unsigned long>(r.number));
        break;
    }
}

int command_list(const Args &args)
{
    if (args.words.size() != 1)
        return usage_error("list takes no queue", "");
    for_each_driver_queue(print_queue, NULL);
    return EXIT_DONE;
}

// The readings of the wanted settings as lines or as one JSON object; gives
// the exit code they stand for.
int print_readings(const Args &args, const bool wanted[SETTING_COUNT], const Reading readings[SETTING_COUNT])
{
    int code = EXIT_DONE;
    nlohmann::json object = nlohmann::json::object();
    for (int i = 0; i < SETTING_COUNT; ++i) {
        if (!wanted[i])
            continue;
        if (!readings[i].ok)
            code = EXIT_PRINTER;
        if (args.json)
            object[SETTING_NAMES[i].name] = json_of(i, readings[i]);
        else
            print_reading(i, readings[i]);
    }
    if (args.json)
        printf("%s\n", object.dump(2).c_str());
    return code;
}

int command_get(const Args &args)
{
    if (args.words.size() < 2)
        return usage_error("get needs a queue", "");
    bool wanted[SETTING_COUNT] = {};
    for (size_t i = 2; i < args.words.size(); ++i) {
        const int setting = setting_of(args.words[i].c_str());
        if (setting < 0)
            return usage_error("unknown setting ", args.words[i].c_str());
        wanted[setting] = true;
    }
    if (args.words.size() == 2) {
        for (bool &w : wanted)
            w = true;
    }
    const int opened = open_queue(args.words[1].c_str());
    if (opened != EXIT_DONE)
        return opened;

    Reading readings[SETTING_COUNT];
    if (args.words.size() == 2)
        read_every_setting(readings);
    else
        read_settings(wanted, readings);
    return print_readings(args, wanted, readings);
}

// The factory reset, then every value as get shows it.
int command_reset(const Args &args)
{
    if (args.words.size() != 2)
        return usage_error("reset needs a queue", "");
    if (!args.yes)
        return usage_error("reset returns every setting to its factory value: give --yes", "");
    const int opened = open_queue(args.words[1].c_str());
    if (opened != EXIT_DONE)
        return opened;
    Reading readings[SETTING_COUNT];
    const ChangeOutcome outcome = reset_printer(true, readings);
    char text[FORMATTED_MAX] = "";
    switch (outcome.code) {
    case WORKER_DONE:
    case WORKER_DONE_SERIAL:
        message_line(outcome.code == WORKER_DONE ? IDS_RESET_DONE : IDS_RESET_DONE_SERIAL, 0, text);
        fprintf(stderr, "reset: %s\n", text);
        break;
    case WORKER_STOPPED:
        print_message("reset: ", outcome.text_id != 0 ? outcome.text_id : IDS_RESET_STOPPED, outcome.error);
        return EXIT_PRINTER;
    default:
        print_message("reset: ", outcome.text_id, outcome.error);
        return outcome.text_id == IDS_ERR_MODEL ? EXIT_QUEUE : EXIT_PRINTER;
    }
    bool wanted[SETTING_COUNT];
    for (bool &w : wanted)
        w = true;
    return print_readings(args, wanted, readings);
}

// The refusal of a value, in the pages' words where they have them.
int refuse_value(const char *name, const char *value, ValueVerdict verdict)
{
    char prefix[64];
    wsprintfA(prefix, "%s: ", name);
    switch (verdict) {
    case VALUE_BAD_NUMBER:
        print_message(prefix, IDS_NUMBER_RANGE, 0);
        break;
    case VALUE_NAME_LENGTH:
        print_message(prefix, IDS_DEVNAME_BAD_LENGTH, 0);
        break;
    case VALUE_NAME_CHAR:
        print_message(prefix, IDS_DEVNAME_BAD_CHAR, 0);
        break;
    case VALUE_NOT_A_CHOICE:
        complain(std::string(prefix) + value + " is not one of the setting's values");
        break;
    case VALUE_NOT_ON_OFF:
        complain(std::string(prefix) + "the value must be on or off");
        break;
    case VALUE_READ_ONLY:
        complain(std::string(prefix) + "the setting cannot be changed");
        break;
    case VALUE_OK:
        break;
    }
    return EXIT_USAGE;
}

// One line of the PIN code from standard input, without its line end, and
// without a copy in any buffer of the C library.
int read_secret_line(HANDLE in, bool console, char out[TEXT_MAX])
{
    DWORD length = 0;
    for (;;) {
        char c = 0;
        DWORD got = 0;
        const BOOL ok = console ? ReadConsoleA(in, &c, 1, &got, NULL) : ReadFile(in, &c, 1, &got, NULL);
        if (!ok || got == 0 || c == '\n')
            break;
        if (c != '\r' && length < TEXT_MAX - 1)
            out[length++] = c;
    }
    out[length] = '\0';
    return length > 0;
}

// The PIN code for pin=on: from standard input, or typed twice at a prompt
// that does not echo.
int read_pin_code(char pin[TEXT_MAX])
{
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    const bool console = GetConsoleMode(in, &mode) != 0;
    if (!console) {
        read_secret_line(in, false, pin);
    } else {
        SetConsoleMode(in, mode & ~ENABLE_ECHO_INPUT);
        char again[TEXT_MAX] = {};
        fputs("PIN code: ", stderr);
        read_secret_line(in, true, pin);
        fputs("\nPIN code again: ", stderr);
        read_secret_line(in, true, again);
        fputs("\n", stderr);
        SetConsoleMode(in, mode);
        const bool same = strcmp(pin, again) == 0;
        wipe(again, sizeof again);
        if (!same) {
            print_message("pin: ", IDS_PIN_MISMATCH, 0);
            return 0;
        }
    }
    const TextVerdict verdict = check_pin_code(pin);
    if (verdict == TEXT_OK)
        return 1;
    print_message("pin: ", verdict == TEXT_BAD_LENGTH ? IDS_PIN_BAD_LENGTH : IDS_PIN_BAD_CHAR, 0);
    return 0;
}

// Takes SETTING=VALUE words from first on; refuses the first bad one.
int parse_new_values(const Args &args, size_t first, std::vector<NewValue> *values)
{
    for (size_t i = first; i < args.words.size(); ++i) {
        const std::string &word = args.words[i];
        const size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const int setting = setting_of(name.c_str());
        if (setting < 0)
            return usage_error("unknown setting ", name.c_str());
        if (equals == std::string::npos)
            return usage_error("no value given for ", name.c_str());
        NewValue value = {};
        value.setting = setting;
        lstrcpynA(value.text, word.c_str() + equals + 1, TEXT_MAX);
        std::uint32_t number = 0;
        const ValueVerdict verdict = check_setting_value(setting, value.text, &number);
        if (verdict != VALUE_OK)
            return refuse_value(name.c_str(), value.text, verdict);
        value.number = number;
        values->push_back(value);
    }
    return EXIT_DONE;
}

// The result line of one change, to OUT; gives the exit code it stands for.
int report_change(const NewValue &value, const ChangeOutcome &outcome, FILE *out)
{
    const char *name = SETTING_NAMES[value.setting].name;
    char shown[TEXT_MAX];
    if (value.setting == SETTING_PIN)
        lstrcpynA(shown, pin_word(value.number), TEXT_MAX);
    else
        lstrcpynA(shown, value.text, TEXT_MAX);
    char text[FORMATTED_MAX] = "";
    int code = EXIT_DONE;
    switch (outcome.code) {
    case WORKER_DONE:
        message_line(IDS_CHANGE_DONE, 0, text);
        break;
    case WORKER_DONE_SERIAL:
        message_line(IDS_CHANGE_DONE_SERIAL, 0, text);
        break;
    case WORKER_STOPPED:
        if (outcome.text_id != 0)
            message_line(outcome.text_id, outcome.error, text);
        else
            lstrcpynA(text, "The change was stopped at the firmware question. The printer keeps its setting.",
                      TEXT_MAX);
        code = EXIT_PRINTER;
        break;
    default:
        message_line(outcome.text_id, outcome.error, text);
        code = outcome.text_id == IDS_ERR_MODEL ? EXIT_QUEUE : EXIT_PRINTER;
        break;
    }
    fprintf(out, "%s=%s: %s\n", name, shown, text);
    fflush(out);
    if (code != EXIT_DONE)
        s_last_complaint = std::string(name) + ": " + text;
    return code;
}

int command_set(const Args &args)
{
    if (args.words.size() < 3)
        return usage_error("set needs a queue and SETTING=VALUE", "");
    std::vector<NewValue> values;
    int code = parse_new_values(args, 2, &values);
    if (code != EXIT_DONE)
        return code;
    const int opened = open_queue(args.words[1].c_str());
    if (opened != EXIT_DONE)
        return opened;

    char pin[TEXT_MAX] = {};
    for (const NewValue &value : values) {
        if (value.setting == SETTING_PIN && value.number == 0 && !read_pin_code(pin)) {
            wipe(pin, sizeof pin);
            return EXIT_USAGE;
        }
    }
    for (const NewValue &value : values) {
        const int result = report_change(value, change_setting(value, pin, args.yes), stdout);
        if (result > code)
            code = result;
    }
    wipe(pin, sizeof pin);
    return code;
}

// The profile settings and the address, each read as get reads it. Gives 1
// when every one was read; the failures are reported on standard error.
int read_profile(Profile *profile, Reading readings[SETTING_COUNT])
{
    bool wanted[SETTING_COUNT] = {};
    for (int i = 0; i < SETTING_COUNT; ++i)
        wanted[i] = in_profile(i) || i == SETTING_ADDRESS;
    read_settings(wanted, readings);
    SYSTEMTIME now;
    GetSystemTime(&now);
    char stamp[32];
    wsprintfA(stamp, "%04u-%02u-%02uT%02u:%02u:%02uZ", now.wYear, now.wMonth, now.wDay, now.wHour,
              now.wMinute, now.wSecond);
    profile->read_at = stamp;
    std::string first_failure;
    for (int i = 0; i < SETTING_COUNT; ++i) {
        if (!wanted[i])
            continue;
        const Reading &r = readings[i];
        if (!r.ok) {
            char prefix[64];
            wsprintfA(prefix, "%s: ", SETTING_NAMES[i].name);
            print_message(prefix, IDS_READ_FAILED, r.error);
            if (first_failure.empty())
                first_failure = s_last_complaint;
        } else if (i == SETTING_ADDRESS) {
            profile->address = r.text;
        } else if (i == SETTING_DEVNAME) {
            profile->devname = r.text;
        } else {
            profile->number[i] = r.number;
        }
    }
    if (first_failure.empty())
        return 1;
    // What a report repeats is where the reading began to fail.
    s_last_complaint = first_failure;
    return 0;
}

int write_file(const std::string &path, const std::string &text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (file.fail()) {
        complain(path + " cannot be written");
        return 0;
    }
    return 1;
}

// A profile file, checked before anything is sent. Gives EXIT_DONE or
// EXIT_USAGE with the reason on standard error.
int load_profile(const std::string &path, Profile *profile)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    if (!file.good()) {
        complain(path + " cannot be read");
        return EXIT_USAGE;
    }
    const std::string fault = parse_profile(text.str(), profile);
    if (!fault.empty()) {
        complain(path + ": " + fault);
        return EXIT_USAGE;
    }
    return EXIT_DONE;
}

int command_save(const Args &args)
{
    if (args.words.size() != 3)
        return usage_error("save needs a queue and a file", "");
    const int opened = open_queue(args.words[1].c_str());
    if (opened != EXIT_DONE)
        return opened;
    Profile profile;
    Reading readings[SETTING_COUNT];
    if (!read_profile(&profile, readings))
        return EXIT_PRINTER;
    return write_file(args.words[2], profile_json(profile)) ? EXIT_DONE : EXIT_PRINTER;
}

nlohmann::json profile_value_json(const Profile &profile, int setting)
{
    if (setting == SETTING_DEVNAME)
        return profile.devname;
    return profile.number[setting];
}

// The profile settings whose printer value differs from the profile's.
std::vector<int> differing(const Profile &wanted, const Profile &found)
{
    std::vector<int> settings;
    for (int i = 0; i < SETTING_COUNT; ++i) {
        if (in_profile(i) && !profile_value_equals(wanted, i, found.number[i], found.devname))
            settings.push_back(i);
    }
    return settings;
}

int command_diff(const Args &args)
{
    if (args.words.size() != 3)
        return usage_error("diff needs a queue and a file", "");
    Profile wanted;
    const int loaded = load_profile(args.words[2], &wanted);
    if (loaded != EXIT_DONE)
        return loaded;
    const int opened = open_queue(args.words[1].c_str());
    if (opened != EXIT_DONE)
        return opened;
    Profile found;
    Reading readings[SETTING_COUNT];
    if (!read_profile(&found, readings))
        return EXIT_PRINTER;
    const std::vector<int> settings = differing(wanted, found);
    nlohmann::json differences = nlohmann::json::object();
    for (const int i : settings) {
        const char *name = SETTING_NAMES[i].name;
        if (args.json) {
            differences[name] = {{"printer", profile_value_json(found, i)},
                                 {"profile", profile_value_json(wanted, i)}};
        } else {
            printf("%s: printer %s, profile %s\n", name, profile_value_text(found, i).c_str(),
                   profile_value_text(wanted, i).c_str());
        }
    }
    if (args.json)
        printf("%s\n", nlohmann::json({{"queue", args.words[1]}, {"differences", differences}}).dump(2).c_str());
    return settings.empty() ? EXIT_DONE : EXIT_PRINTER;
}

// A file name for a queue's backup: characters no file name may hold
// become "_".
std::string backup_path(const std::string &dir, const std::string &queue)
{
    std::string name = queue;
    for (char &c : name) {
        if (strchr("\\/:*?\"<>|", c) != NULL || static_cast<unsigned char>(c) < 0x20)
            c = '_';
    }
    return dir + "\\" + name + ".json";
}

// What apply did to one printer.
struct ApplyReport {
    int code = EXIT_DONE;
    std::vector<std::string> changed;
    std::string error;
};

void apply_failure(ApplyReport *report, int code, const std::string &error)
{
    report->code = code;
    report->error = error;
}

// One printer: read, back up, change what differs, read back.
ApplyReport apply_to(const Profile &wanted, const std::string &queue, const Args &args)
{
    ApplyReport report;
    const int opened = open_queue(queue.c_str());
    if (opened != EXIT_DONE) {
        apply_failure(&report, opened, s_last_complaint);
        return report;
    }
    Profile found;
    Reading readings[SETTING_COUNT];
    if (!read_profile(&found, readings)) {
        apply_failure(&report, EXIT_PRINTER, s_last_complaint);
        return report;
    }
    if (!args.backup.empty() && !write_file(backup_path(args.backup, queue), profile_json(found))) {
        apply_failure(&report, EXIT_PRINTER, s_last_complaint);
        return report;
    }
    for (const int i : differing(wanted, found)) {
        NewValue value = {};
        value.setting = i;
        value.number = wanted.number[i];
        lstrcpynA(value.text, wanted.devname.c_str(), TEXT_MAX);
        const int result = report_change(value, change_setting(value, "", args.yes), stderr);
        if (result != EXIT_DONE) {
            apply_failure(&report, result, s_last_complaint);
            return report;
        }
        report.changed.push_back(SETTING_NAMES[i].name);
    }
    Profile after;
    if (!read_profile(&after, readings)) {
        apply_failure(&report, EXIT_PRINTER, s_last_complaint);
        return report;
    }
    const std::vector<int> left = differing(wanted, after);
    if (!left.empty())
        apply_failure(&report, EXIT_PRINTER, std::string(SETTING_NAMES[left[0]].name) + " differs after the change");
    return report;
}

int command_apply(const Args &args)
{
    if (args.words.size() < 3)
        return usage_error("apply needs a file and at least one queue", "");
    Profile wanted;
    const int loaded = load_profile(args.words[1], &wanted);
    if (loaded != EXIT_DONE)
        return loaded;
    int code = EXIT_DONE;
    nlohmann::json printers = nlohmann::json::array();
    for (size_t q = 2; q < args.words.size(); ++q) {
        const std::string &queue = args.words[q];
        const ApplyReport report = apply_to(wanted, queue, args);
        if (report.code > code)
            code = report.code;
        if (args.json) {
            printers.push_back({{"queue", queue},
                                {"ok", report.code == EXIT_DONE},
                                {"exit_code", report.code},
                                {"changed", report.changed},
                                {"error", report.error.empty() ? nlohmann::json() : nlohmann::json(report.error)}});
            continue;
        }
        std::string changed;
        for (const std::string &name : report.changed)
            changed += (changed.empty() ? "" : ", ") + name;
        if (report.code == EXIT_DONE)
            printf("%s: ok; changed: %s\n", queue.c_str(), changed.empty() ? "nothing" : changed.c_str());
        else
            printf("%s: failed: %s\n", queue.c_str(), report.error.c_str());
        fflush(stdout);
    }
    if (args.json)
        printf("%s\n", nlohmann::json({{"printers", printers}}).dump(2).c_str());
    return code;
}

// Ctrl+C or a closed console ends the program at once: a switched queue
// gets its own port back first.
BOOL WINAPI on_console_event(DWORD)
{
    session_may_end();
    return FALSE;
}

}  // namespace

int main(int argc, char **argv)
{
    // Neither the current folder nor PATH may supply a module.
    restrict_module_search();
    Args args;
    const int parsed = parse_args(argc, argv, &args);
    if (parsed != EXIT_DONE)
        return parsed;
    if (args.help) {
        fputs(USAGE, stdout);
        return EXIT_DONE;
    }
    if (args.words.empty())
        return usage_error("no command given", "");

    restore_queues_left_switched();
    SetConsoleCtrlHandler(on_console_event, TRUE);
    if (!load_resource_module()) {
        fprintf(stderr, "vx318cli: %s\n", TEXT_NO_RESOURCES);
        return EXIT_QUEUE;
    }

    const std::string &command = args.words[0];
    if (command == "list")
        return command_list(args);
    if (command == "get")
        return command_get(args);
    if (command == "set")
        return command_set(args);
    if (command == "reset")
        return command_reset(args);
    if (command == "save")
        return command_save(args);
    if (command == "diff")
        return command_diff(args);
    if (command == "apply")
        return command_apply(args);
    return usage_error("unknown command ", command.c_str());
}
