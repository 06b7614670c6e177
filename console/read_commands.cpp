#include <string>
#include <vector>

#include "console/commands.h"
#include "console/failure_table.h"
#include "console/fleet_jobs.h"
#include "console/message_table.h"
#include "console/report.h"
#include "console/selection.h"
#include "console/session.h"
#include "console/text.h"

using nlohmann::json;

namespace {

// The readings of the wanted settings as lines and as the printer's part
// of the JSON report.
void report_readings(const std::string &queue, const std::string &prefix, const bool wanted[SETTING_COUNT],
                     const Reading readings[SETTING_COUNT], int code, const std::string &error)
{
    json settings = json::object();
    json unread = json::object();
    for (int i = 0; i < SETTING_COUNT; ++i) {
        if (!wanted[i])
            continue;
        const char *name = SETTING_ROWS[i].word;
        settings[name] = reading_json(i, readings[i]);
        if (readings[i].value.known) {
            report_line(prefix + name + "=" + reading_text(i, readings[i]));
            continue;
        }
        // No "=": a script cannot take the line for a value.
        report_line(prefix + name + " unreadable");
        const std::string reason = unread_reason(i, readings[i]);
        unread[name] = code == EXIT_QUEUE ? error : reason;
        report_complaint(prefix + reason);
    }
    report_printer(queue, code, error, {{"settings", settings}, {"unread", unread}});
}

void get_one(const std::string &queue, const Options &options, const bool wanted[SETTING_COUNT], bool every,
             size_t queues)
{
    const std::string prefix = queue_line_prefix(queue, queues);
    QueueSession session(queue, options);
    if (session.code() != EXIT_DONE) {
        report_session_failure(queue, prefix, session);
        return;
    }
    Reading readings[SETTING_COUNT];
    if (every)
        read_all_settings(readings);
    else
        read_settings(wanted, readings);
    std::string error;
    const int code = readings_failure(wanted, readings, &error);
    if (code == EXIT_QUEUE)
        report_complaint(prefix + error);
    report_readings(queue, prefix, wanted, readings, code, error);
}

// A word such as autosleep_of: a setting mistyped, unless a queue has that
// name.
bool looks_like_setting(const std::string &word)
{
    // Only lower-case letters and underscores pass. Label1 has a capital and a digit, so it is
    // taken for a queue without a look at the queue list.
    for (const char c : word) {
        if ((c < 'a' || c > 'z') && c != '_')
            return false;
    }
    return !word.empty();
}

}  // namespace

// Words that name a setting are settings, the others queues; after "--"
// every word is a queue, so that a queue named like a setting can be read.
void command_get(const Options &options)
{
    bool wanted[SETTING_COUNT] = {};
    bool every = true;
    std::vector<std::string> named;
    for (size_t i = 1; i < options.words.size(); ++i) {
        const std::string &word = options.words[i];
        const int setting = i < options.operands_from ? setting_of(word.c_str()) : -1;
        if (setting >= 0) {
            wanted[setting] = true;
            every = false;
        } else if (i < options.operands_from && looks_like_setting(word) && !may_be_queue(word)) {
            report_usage("unknown setting " + word);
            return;
        } else {
            named.push_back(word);
        }
    }
    if (every) {
        for (bool &w : wanted)
            w = true;
    }
    std::vector<std::string> queues;
    if (!printers_of(options, named, &queues))
        return;
    for_each_printer(options, queues,
                     [&](std::size_t i) { get_one(queues[i], options, wanted, every, queues.size()); });
}

// The factory reset, then every value as get shows it.
void command_reset(const Options &options)
{
    if (options.words.size() != 2) {
        report_usage("reset needs one queue");
        return;
    }
    if (!options.yes) {
        report_usage("reset returns every setting to its factory value: give --yes");
        return;
    }
    const std::string &queue = options.words[1];
    QueueSession session(queue, options);
    if (session.code() != EXIT_DONE) {
        report_session_failure(queue, "", session);
        return;
    }
    Reading readings[SETTING_COUNT];
    const OperationResult outcome = reset_printer(true, readings);
    bool wanted[SETTING_COUNT];
    for (bool &w : wanted)
        w = true;
    if (outcome.outcome != OUTCOME_DONE && outcome.outcome != OUTCOME_DONE_SERIAL) {
        const int code = outcome.outcome == OUTCOME_STOPPED ? EXIT_PRINTER : failure_exit_code(outcome.failure);
        const std::string error
            = "reset: " + failure_message(OPERATION_RESET, SETTING_POWEROFF, outcome.failure, outcome.system_error);
        report_complaint(error);
        report_printer(queue, code, error, {{"reset", false}});
        return;
    }
    report_progress(std::string("reset: ")
                    + console_message(outcome.outcome == OUTCOME_DONE ? MESSAGE_RESET_DONE : MESSAGE_RESET_DONE_SERIAL));
    std::string error;
    const int code = readings_failure(wanted, readings, &error);
    report_readings(queue, "", wanted, readings, code, error);
}
