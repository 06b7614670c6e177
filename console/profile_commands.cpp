#include <ctime>
#include <string>
#include <vector>

#include "console/commands.h"
#include "console/computer_name.h"
#include "console/files.h"
#include "console/fleet_jobs.h"
#include "console/profile.h"
#include "console/report.h"
#include "console/selection.h"
#include "console/session.h"
#include "console/text.h"

using nlohmann::json;

namespace {

// What one printer holds of the settings asked for.
struct PrinterProfile {
    // When this is not EXIT_DONE, the profile holds read_at and no settings.
    int code = EXIT_DONE;
    std::string error;
    Profile profile;                // the values read, those outside the rules left out
    std::vector<int> outside_rules;  // read, but none that diff or apply take
    // diff shows the printer's side from these, so a value left out of the profile can still be
    // reported.
    Reading readings[SETTING_COUNT];  // every value as the printer gave it
};

// Reads each setting whose flag is set, and the address when asked. A
// value the printer holds outside the rules is not one a profile may hold.
PrinterProfile read_printer(const bool wanted[SETTING_COUNT])
{
    PrinterProfile p;
    Reading *readings = p.readings;
    read_settings(wanted, readings);
    p.profile.read_at = utc_stamp(false);
    p.code = readings_failure(wanted, readings, &p.error);
    if (p.code != EXIT_DONE)
        return p;
    for (int i = 0; i < SETTING_COUNT; ++i) {
        if (!wanted[i])
            continue;
        const Reading &r = readings[i];
        if (i == SETTING_ADDRESS) {
            p.profile.address = r.value.text;
            continue;
        }
        const std::string text = i == SETTING_DEVNAME ? std::string(r.value.text) : std::to_string(r.value.number);
        std::uint32_t number = 0;
        if (check_setting_value(i, text.c_str(), &number) != VALUE_OK) {
            p.outside_rules.push_back(i);
            continue;
        }
        p.profile.has[i] = true;
        if (i == SETTING_DEVNAME)
            p.profile.devname = r.value.text;
        else
            p.profile.number[i] = r.value.number;
    }
    return p;
}

std::string outside_rules_error(const PrinterProfile &p)
{
    std::string names;
    for (const int i : p.outside_rules)
        names += (names.empty() ? "" : ", ") + std::string(SETTING_ROWS[i].word);
    return names + ": the printer holds a value outside the setting's rules; left out of the profile";
}

// Whether the printer's value differs from the profile's, for a setting
// both hold; a setting the printer holds outside the rules always differs.
bool differs(const Profile &wanted, const PrinterProfile &found, int setting)
{
    // Without this test the number would still be its initial 0, and a profile that wants 0 would
    // seem to match a printer whose value was never accepted.
    if (!found.profile.has[setting])
        return true;
    return !profile_value_equals(wanted, setting, found.profile.number[setting], found.profile.devname);
}

// Settings the wanted profile lacks are skipped, so a partial profile leaves the others alone. The
// result is in index order, which is also the order in which apply makes its changes.
std::vector<int> differing(const Profile &wanted, const PrinterProfile &found)
{
    std::vector<int> settings;
    for (int i = 0; i < SETTING_COUNT; ++i) {
        if (wanted.has[i] && differs(wanted, found, i))
            settings.push_back(i);
    }
    return settings;
}

json profile_value_json(const Profile &profile, int setting)
{
    if (!profile.has[setting])
        return nullptr;
    if (setting == SETTING_DEVNAME)
        return utf8_of_ansi(profile.devname);
    return profile.number[setting];
}

// Escaped here because report_line writes its text as it is.
std::string value_text(const Profile &profile, int setting)
{
    return profile.has[setting] ? escaped(profile_value_text(profile, setting)) : "unknown";
}

json names_json(const std::vector<int> &settings)
{
    json names = json::array();
    for (const int i : settings)
        names.push_back(SETTING_ROWS[i].word);
    return names;
}

std::string names_text(const std::vector<int> &settings)
{
    std::string text;
    for (const int i : settings)
        text += (text.empty() ? "" : ", ") + std::string(SETTING_ROWS[i].word);
    return text.empty() ? "nothing" : text;
}

// A profile file, or standard input for "-", so that a fleet tool needs no
// file on the host; checked before anything is sent.
int load_profile(const std::string &path, Profile *profile)
{
    const bool from_input = path == "-";
    std::string bytes;
    std::string fault;
    if (!(from_input ? read_small_input(PROFILE_SIZE_MAX, &bytes, &fault)
                     : read_small_file(path, PROFILE_SIZE_MAX, &bytes, &fault))) {
        report_failure(EXIT_USAGE, fault);
        return 0;
    }
    fault = parse_profile(bytes, profile);
    if (!fault.empty()) {
        report_failure(EXIT_USAGE, (from_input ? "standard input" : path) + ": " + fault);
        return 0;
    }
    return 1;
}

// The queues and the profile of diff and apply: the profile's file is the
// word at file_at, the queues the others after the command. Gives 0 once a
// fault has been reported.
int queues_and_profile(const Options &options, size_t file_at, const char *usage, std::vector<std::string> *queues,
                       Profile *profile)
{
    if (options.words.size() < 2) {
        report_usage(usage);
        return 0;
    }
    std::vector<std::string> named(options.words.begin() + 1, options.words.end());
    named.erase(named.begin() + static_cast<std::ptrdiff_t>(file_at - 1));
    if (!printers_of(options, named, queues))
        return 0;
    return load_profile(options.words[file_at], profile);
}

// A backup's file name: this computer, the queue and the printer's address
// in characters any file name may hold, and the time.
std::string backup_name(const std::string &queue, const std::string &address)
{
    std::string name = computer_name() + "_" + queue + "_" + address;
    for (char &c : name) {
        const unsigned char b = static_cast<unsigned char>(c);
        const bool plain = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')
                           || c == '-' || c == '_' || c == ' ' || b >= 0x80;
        if (!plain)
            c = c == ':' ? '-' : '_';
    }
    return name + "_" + utc_stamp(true);
}

}  // namespace

void command_save(const Options &options)
{
    // With --all, --address or --name chooses the printer.
    if (options.words.size() != (options.all ? 2U : 3U)) {
        report_usage("save needs a queue and a file");
        return;
    }
    const std::string &path = options.words.back();
    std::string queue;
    if (!one_printer_of(options, "save writes the profile of one printer", &queue))
        return;
    bool created = false;
    std::string fault;
    if (!check_writable(path, &created, &fault)) {
        report_failure(EXIT_USAGE, fault);
        return;
    }
    if (created)
        file_made_empty(path);
    QueueSession session(queue, options);
    if (session.code() != EXIT_DONE) {
        file_made_done();
        if (created)
            delete_file(path);
        report_session_failure(queue, "", session);
        return;
    }
    bool wanted[SETTING_COUNT] = {};
    for (int i = 0; i < SETTING_COUNT; ++i)
        wanted[i] = (in_profile(i) && (i != SETTING_DEVNAME || options.with_name)) || i == SETTING_ADDRESS;
    const PrinterProfile p = read_printer(wanted);
    file_made_done();
    if (p.code != EXIT_DONE) {
        if (created)
            delete_file(path);
        report_complaint(p.error);
        report_printer(queue, p.code, p.error, json::object());
        return;
    }
    if (!write_whole_file(path, profile_json(p.profile), &fault)) {
        report_complaint(fault);
        report_printer(queue, EXIT_USAGE, fault, json::object());
        return;
    }
    json saved = json::object();
    for (int i = 0; i < SETTING_COUNT; ++i) {
        if (p.profile.has[i])
            saved[SETTING_ROWS[i].word] = profile_value_json(p.profile, i);
    }
    const std::string error = p.outside_rules.empty() ? "" : outside_rules_error(p);
    if (!error.empty())
        report_complaint(error);
    report_printer(queue, error.empty() ? EXIT_DONE : EXIT_PRINTER, error,
                   {{"file", path}, {"settings", saved}});
}

namespace {

// What differs on one printer.
void diff_one(const Profile &wanted, const std::string &queue, const Options &options, std::size_t queues)
{
    const std::string prefix = queue_line_prefix(queue, queues);
    QueueSession session(queue, options);
    if (session.code() != EXIT_DONE) {
        report_session_failure(queue, prefix, session);
        return;
    }
    const PrinterProfile found = read_printer(wanted.has);
    if (found.code != EXIT_DONE) {
        report_complaint(prefix + found.error);
        report_printer(queue, found.code, found.error, json::object());
        return;
    }
    json differences = json::object();
    const std::vector<int> settings = differing(wanted, found);
    for (const int i : settings) {
        const char *name = SETTING_ROWS[i].word;
        differences[name] = {{"printer", reading_json(i, found.readings[i])}, {"profile", profile_value_json(wanted, i)}};
        report_line(prefix + name + ": printer " + reading_text(i, found.readings[i]) + ", profile "
                    + value_text(wanted, i));
    }
    report_printer(queue, settings.empty() ? EXIT_DONE : EXIT_DIFFERS, "",
                   {{"differs", !settings.empty()}, {"differences", differences}});
}

}  // namespace

// diff QUEUE... FILE, or diff FILE --all.
void command_diff(const Options &options)
{
    std::vector<std::string> queues;
    Profile wanted;
    if (!queues_and_profile(options, options.words.size() - 1, "diff needs a queue and a file", &queues, &wanted))
        return;
    for_each_printer(options, queues, [&](std::size_t index) { diff_one(wanted, queues[index], options, queues.size()); });
}

namespace {

// What apply did to one printer.
struct Applied {
    int code = EXIT_DONE;
    std::string error;
    std::vector<int> differing;
    // The settings of differing whose change succeeded, in the same order; after a failure it is
    // the shorter list.
    std::vector<int> changed;
    // Starts true and turns false at the first change that was not committed, so a printer to
    // which no change was tried also reports true.
    bool committed = true;
    std::string backup;
    json changes = json::array();
};

// Addresses as the printer and a profile write them: hex digits in
// either case.
bool same_address(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'a' && a[i] <= 'f' ? static_cast<char>(a[i] - 'a' + 'A') : a[i];
        const char y = b[i] >= 'a' && b[i] <= 'f' ? static_cast<char>(b[i] - 'a' + 'A') : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// Leaves the lists as they are, so the report of a failed printer still tells what had been
// changed before the failure.
void fail(Applied *a, int code, const std::string &error)
{
    a->code = code;
    a->error = error;
}

// The changes one after another; the first that fails ends them. Their
// progress lines begin with prefix.
void change_all(const Profile &wanted, const Options &options, const std::string &prefix, Applied *a)
{
    for (const int i : a->differing) {
        NewValue value = {};
        value.setting = i;
        value.number = wanted.number[i];
        copy_text(value.text, profile_value_text(wanted, i).c_str(), SESSION_TEXT_SIZE);
        ChangeRequest request(static_cast<SettingId>(i));
        take_new_value(value, request);
        const ChangeReport result = change_report(value, change_setting(request, options.yes, prefix));
        const std::string line = std::string(SETTING_ROWS[i].word) + "=" + change_value_text(value) + ": " + result.message;
        report_progress(prefix + line);
        a->changes.push_back(change_json(value, result));
        if (!result.committed)
            a->committed = false;
        if (result.code != EXIT_DONE) {
            fail(a, result.code, line);
            return;
        }
        a->changed.push_back(i);
    }
}

// One printer: read, back up, change what differs, read back.
Applied apply_to(const Profile &wanted, const std::string &queue, const Options &options, const std::string &prefix)
{
    Applied a;
    QueueSession session(queue, options);
    if (session.code() != EXIT_DONE) {
        fail(&a, session.code(), session.error());
        return a;
    }
    // A backup holds every setting the printer can give back.
    bool wanted_now[SETTING_COUNT] = {};
    for (int i = 0; i < SETTING_COUNT; ++i)
        wanted_now[i] = options.backup_given ? in_profile(i) || i == SETTING_ADDRESS : wanted.has[i];
    // A profile saved from one printer is for that printer unless told.
    const bool same_printer_only = !wanted.address.empty() && !options.any_printer;
    if (same_printer_only)
        wanted_now[SETTING_ADDRESS] = true;
    const PrinterProfile found = read_printer(wanted_now);
    if (found.code != EXIT_DONE) {
        fail(&a, found.code, found.error);
        return a;
    }
    if (same_printer_only && !same_address(found.profile.address, wanted.address)) {
        fail(&a, EXIT_QUEUE, "the profile was saved from the printer " + escaped(wanted.address) + ", this one is "
                                 + escaped(found.profile.address) + ": nothing was changed (--any-printer applies it"
                                 " all the same)");
        return a;
    }
    a.differing = differing(wanted, found);
    if (options.dry_run) {
        a.code = a.differing.empty() ? EXIT_DONE : EXIT_DIFFERS;
        return a;
    }
    if (a.differing.empty())
        return a;
    std::string fault;
    if (options.backup_given
        && !create_backup(options.backup, backup_name(queue, found.profile.address), profile_json(found.profile),
                          &a.backup, &fault)) {
        fail(&a, EXIT_USAGE, fault + "; the printer was not changed");
        return a;
    }
    if (!a.backup.empty())
        report_progress(prefix + "backup " + a.backup);
    change_all(wanted, options, prefix, &a);
    if (a.code != EXIT_DONE)
        return a;
    const PrinterProfile after = read_printer(wanted.has);
    if (after.code != EXIT_DONE) {
        fail(&a, after.code, after.error);
        return a;
    }
    const std::vector<int> left = differing(wanted, after);
    if (!left.empty())
        fail(&a, EXIT_PRINTER, std::string(SETTING_ROWS[left[0]].word) + " differs after the change");
    return a;
}

}  // namespace

// apply FILE QUEUE..., or apply FILE --all.
void command_apply(const Options &options)
{
    std::vector<std::string> queues;
    Profile wanted;
    if (!queues_and_profile(options, 1, "apply needs a file and at least one queue", &queues, &wanted))
        return;
    std::string folder_fault;
    if (options.backup_given && !options.dry_run && !make_folder(options.backup, &folder_fault)) {
        report_failure(EXIT_USAGE, folder_fault);
        return;
    }
    for_each_printer(options, queues, [&](std::size_t index) {
        const std::string &queue = queues[index];
        const std::string prefix = queue_line_prefix(queue, queues.size());
        const Applied a = apply_to(wanted, queue, options, prefix);
        json entry = {{"changed", names_json(a.changed)},
                      {"changes", a.changes},
                      {"committed", a.committed},
                      {"backup", a.backup.empty() ? json() : json(a.backup)}};
        if (options.dry_run)
            entry["would_change"] = names_json(a.differing);
        if (a.code >= EXIT_USAGE) {
            report_complaint(prefix + a.error);
            report_line(without_controls(queue) + ": failed: " + a.error);
        } else if (options.dry_run) {
            report_line(without_controls(queue) + ": would change: " + names_text(a.differing));
        } else {
            report_line(without_controls(queue) + ": ok; changed: " + names_text(a.changed));
        }
        report_printer(queue, a.code, a.code >= EXIT_USAGE ? a.error : "", entry);
    });
}
