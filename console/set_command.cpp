#include <string>
#include <vector>

#include "console/commands.h"
#include "console/message_table.h"
#include "console/pin_entry.h"
#include "console/report.h"
#include "console/selection.h"
#include "console/session.h"
#include "console/text.h"
#include "core/commands.h"

using nlohmann::json;

namespace {

// The refusal of a value, in the pages' words where they have them. A
// refused value is shown only where it is a number or a choice.
std::string refusal(const std::string &name, const char *value, ValueVerdict verdict)
{
    const int setting = setting_of(name.c_str());
    switch (verdict) {
    case VALUE_BAD_NUMBER:
        return name + ": " + console_message(MESSAGE_NUMBER_RANGE);
    case VALUE_NAME_LENGTH:
        return name + ": " + console_message(MESSAGE_DEVNAME_BAD_LENGTH);
    case VALUE_NAME_CHAR:
        return name + ": " + console_message(MESSAGE_DEVNAME_BAD_CHAR);
    case VALUE_NOT_A_CHOICE:
        return name + ": " + value + " is not one of the setting's values: " + choice_list(setting);
    case VALUE_NOT_ON_OFF:
        return name + ": the value must be on or off";
    case VALUE_READ_ONLY:
        return name + ": the setting cannot be changed";
    case VALUE_OK:
        break;
    }
    return "";
}

// Takes SETTING=VALUE words from first on; gives the first one's refusal
// or "". A word without "=" is not repeated: it may be a PIN code typed
// where it does not belong.
std::string parse_new_values(const Options &options, size_t first, std::vector<NewValue> *values)
{
    for (size_t i = first; i < options.words.size(); ++i) {
        const std::string &word = options.words[i];
        const size_t equals = word.find('=');
        if (equals == std::string::npos)
            return "an argument is not SETTING=VALUE; values are given as poweroff=30, and a PIN code only"
                   " on standard input";
        const std::string name = word.substr(0, equals);
        const int setting = setting_of(name.c_str());
        if (setting < 0)
            return "unknown setting " + escaped(name);
        NewValue value = {};
        value.setting = setting;
        copy_text(value.text, word.c_str() + equals + 1, SESSION_TEXT_SIZE);
        std::uint32_t number = 0;
        const ValueVerdict verdict = check_setting_value(setting, value.text, &number);
        if (verdict != VALUE_OK)
            return refusal(name, escaped(value.text).c_str(), verdict);
        value.number = number;
        values->push_back(value);
    }
    return "";
}

std::string pin_refusal(PinEntry entry)
{
    switch (entry) {
    case PIN_NONE:
        return "pin: no PIN code came on standard input (it is empty or closed); give the code there as one line,"
               " or type it at a console";
    case PIN_MISMATCH:
        return std::string("pin: ") + console_message(MESSAGE_PIN_MISMATCH);
    case PIN_BAD_LENGTH:
        return std::string("pin: ") + console_message(MESSAGE_PIN_BAD_LENGTH);
    case PIN_BAD_CHAR:
        return std::string("pin: ") + console_message(MESSAGE_PIN_BAD_CHAR);
    case PIN_ENTERED:
        break;
    }
    return "";
}

}  // namespace

void command_set(const Options &options)
{
    // With --all, --address or --name chooses the printer.
    const std::size_t values_from = options.all ? 1 : 2;
    if (options.words.size() < values_from + 1) {
        report_usage("set needs a queue and SETTING=VALUE");
        return;
    }
    std::vector<NewValue> values;
    const std::string refused = parse_new_values(options, values_from, &values);
    if (!refused.empty()) {
        report_usage(refused);
        return;
    }
    std::string queue;
    if (!one_printer_of(options, "set changes one printer", &queue))
        return;
    // The code is input like the values: taken whole before the printer is
    // waited for, so that none given is said at once.
    ChangeRequest pin_change(SETTING_PIN);
    for (const NewValue &value : values) {
        if (value.setting != SETTING_PIN || value.number != 0)
            continue;
        if (pin_input_waits())
            report_progress("pin: waiting for the PIN code on standard input, as one line; nothing is sent"
                            " before it comes");
        const PinEntry entry = read_pin_code(pin_change.pin_code);
        if (entry != PIN_ENTERED) {
            report_usage(pin_refusal(entry));
            report_printer(queue, EXIT_USAGE, pin_refusal(entry), json::object());
            return;
        }
    }
    QueueSession session(queue, options);
    if (session.code() != EXIT_DONE) {
        report_session_failure(queue, "", session);
        return;
    }
    int code = EXIT_DONE;
    std::string error;
    json changes = json::array();
    for (const NewValue &value : values) {
        ChangeRequest own_change(static_cast<SettingId>(value.setting));
        ChangeRequest &request = value.setting == SETTING_PIN && value.number == 0 ? pin_change : own_change;
        take_new_value(value, request);
        const ChangeReport result = change_report(value, change_setting(request, options.yes, ""));
        const std::string name = SETTING_ROWS[value.setting].word;
        const std::string line = name + "=" + change_value_text(value) + ": " + result.message;
        report_line(line);
        if (result.code != EXIT_DONE)
            report_complaint(line);
        if (result.code > code) {
            code = result.code;
            error = name + ": " + result.message;
        }
        changes.push_back(change_json(value, result));
    }
    report_printer(queue, code, error, {{"changes", changes}});
}
