#include "console/session.h"

#include "console/failure_table.h"
#include "console/message_table.h"
#include "console/report.h"
#include "console/text.h"

using nlohmann::json;

namespace {

json committed_json(const ChangeReport &result)
{
    if (result.code == EXIT_DONE)
        return true;
    return result.committed ? json() : json(false);
}

json new_value_json(const NewValue &value)
{
    switch (SETTING_ROWS[value.setting].kind) {
    case KIND_PIN:
        return value.number == 0;
    case KIND_NAME:
    case KIND_ADDRESS:
        return value.text;
    case KIND_NUMBER:
    case KIND_CHOICE:
        break;
    }
    return value.number;
}

}  // namespace

void report_session_failure(const std::string &queue, const std::string &prefix, const QueueSession &session)
{
    // The prefix goes to the complaint alone; the printer's report entry carries the bare error.
    report_complaint(prefix + session.error());
    report_printer(queue, session.code(), session.error(), json::object());
}

bool queues_of(const Options &options, const std::vector<std::string> &named, std::vector<std::string> *queues)
{
    const std::string &command = options.words[0];
    if (options.all) {
        if (!named.empty()) {
            report_usage(command + " takes either queues or --all");
            return false;
        }
        return served_queues(queues);
    }
    if (named.empty()) {
        report_usage(command + " needs a queue, or --all");
        return false;
    }
    *queues = named;
    return true;
}

std::string unread_reason(int setting, const Reading &r)
{
    return std::string(SETTING_ROWS[setting].word) + ": "
           + failure_message(OPERATION_READ, static_cast<SettingId>(setting),
                             r.failure == FAILURE_MODEL ? FAILURE_READ : r.failure, r.error);
}

int readings_failure(const bool wanted[SETTING_COUNT], const Reading readings[SETTING_COUNT], std::string *error)
{
    for (int i = 0; i < SETTING_COUNT; ++i) {
        if (!wanted[i] || readings[i].value.known)
            continue;
        // A refused port: nothing was sent, so there is no model to ask.
        if (refused_before_sending(readings[i].failure)) {
            *error = unread_reason(i, readings[i]);
            return failure_exit_code(readings[i].failure);
        }
        if (other_model_answers()) {
            *error = failure_message(OPERATION_READ, static_cast<SettingId>(i), FAILURE_MODEL, 0);
            return EXIT_QUEUE;
        }
        *error = unread_reason(i, readings[i]);
        return EXIT_PRINTER;
    }
    error->clear();
    return EXIT_DONE;
}

json reading_json(int setting, const Reading &r)
{
    if (!r.value.known)
        return nullptr;
    switch (SETTING_ROWS[setting].kind) {
    case KIND_NAME:
    case KIND_ADDRESS:
        return utf8_of_ansi(r.value.text);
    case KIND_PIN:
        return r.value.number == 0;
    case KIND_NUMBER:
    case KIND_CHOICE:
        break;
    }
    return r.value.number;
}

std::string reading_text(int setting, const Reading &r)
{
    switch (SETTING_ROWS[setting].kind) {
    case KIND_NAME:
    case KIND_ADDRESS:
        return escaped(r.value.text);
    case KIND_PIN:
        return pin_word(r.value.number);
    case KIND_NUMBER:
    case KIND_CHOICE:
        break;
    }
    return std::to_string(r.value.number);
}

std::string change_value_text(const NewValue &value)
{
    if (value.setting == SETTING_PIN)
        return pin_word(value.number);
    // Shows the text of the value as it was given, even for a number.
    return escaped(value.text);
}

void take_new_value(const NewValue &value, ChangeRequest &request)
{
    request.number = value.number;
    set_request_text(request.text, value.text);
}

ChangeReport change_report(const NewValue &value, const ChangeResult &change)
{
    const OperationResult &r = change.result;
    const SettingId setting = static_cast<SettingId>(value.setting);
    switch (r.outcome) {
    case OUTCOME_DONE:
        return {EXIT_DONE, console_message(MESSAGE_CHANGE_DONE), true};
    case OUTCOME_DONE_SERIAL:
        return {EXIT_DONE, console_message(MESSAGE_CHANGE_DONE_SERIAL), true};
    case OUTCOME_STOPPED:
        return {EXIT_PRINTER, failure_message(OPERATION_CHANGE, setting, r.failure, r.system_error), true};
    case OUTCOME_FAILED:
        break;
    }
    std::string message = failure_message(OPERATION_CHANGE, setting, r.failure, r.system_error);
    const int code = failure_exit_code(r.failure);
    if (code != EXIT_PRINTER || !r.unsaved)
        return {code, message, true};
    // The PIN state was set and confirmed before the code's step failed.
    if (setting == SETTING_PIN && value.number == 0 && change.current.known && change.current.number == 0)
        message += std::string(" ") + console_message(MESSAGE_PIN_CODE_NOT_SENT);
    return {EXIT_PRINTER, message + " " + console_message(MESSAGE_CHANGE_UNSAVED), false};
}

json change_json(const NewValue &value, const ChangeReport &result)
{
    return {{"setting", SETTING_ROWS[value.setting].word},
            {"value", new_value_json(value)},
            {"ok", result.code == EXIT_DONE},
            {"committed", committed_json(result)},
            {"message", result.message}};
}
