#include "console/session.h"

#include "console/report.h"
#include "console/text.h"
#include "link/link.h"
#include "link/port_redirect.h"
#include "link/queue_lock.h"
#include "link/switch_journal.h"
#include "resources/resource.h"
#include "settings/queues.h"

using nlohmann::json;

namespace {

// The start-up checks of the windows, for the queue named: everything the
// operations need goes to g_app.
int open_queue(const std::string &queue, std::string *error)
{
    if (!driver_key_present()) {
        *error = message_text(IDS_NO_DRIVER_KEY, 0);
        return EXIT_QUEUE;
    }
    const QueueList queues;
    if (!queues.driver_queue(queue.c_str())) {
        *error = "no printer queue named \"" + escaped(queue) + "\" uses the " + DRIVER_NAME + " driver";
        return EXIT_QUEUE;
    }
    switch (learn_queue(queues, queue.c_str())) {
    case QUEUE_NO_INFO_PATH:
        *error = TEXT_NO_INFO_PATH;
        return EXIT_QUEUE;
    case QUEUE_NOT_INSTALLED:
        *error = message_text(IDS_NO_DRIVER_KEY, 0);
        return EXIT_QUEUE;
    case QUEUE_NO_INFO_MODULE:
        *error = TEXT_NO_INFO_MODULE;
        return EXIT_QUEUE;
    case QUEUE_OK:
        break;
    }
    // The lock is held: no run of the programs has the queue on "FILE:"
    // now, and a note of one that had is acted on already.
    if (is_file_port(g_app.port_name)) {
        *error = "queue \"" + escaped(queue) + "\" was left on FILE: by another run: " + message_text(IDS_LEFT_ON_FILE, 0);
        return EXIT_QUEUE;
    }
    if (g_app.port_kind == PORT_UNSUPPORTED) {
        *error = message_text(IDS_READ_UNSUPPORTED, 0);
        return EXIT_QUEUE;
    }
    if (g_app.port_kind == PORT_COM && !journal_writable()) {
        *error = message_text(IDS_JOURNAL_UNWRITABLE, 0);
        return EXIT_QUEUE;
    }
    if (g_app.port_kind == PORT_USB && !portlib_load()) {
        *error = std::string("the USB port library ") + PORTLIB_FILE + " is not installed: put the maker's "
                 + PORTLIB_FILE + " beside vx318cli.exe";
        return EXIT_QUEUE;
    }
    return EXIT_DONE;
}

void collect_queue(const char *name, const char *port, void *context)
{
    static_cast<std::vector<QueueEntry> *>(context)->push_back({name, port, classify_port(port)});
}

// Failures that come before any set command is written.
bool nothing_sent(UINT text_id)
{
    switch (text_id) {
    case IDS_ERR_OPEN:
    case IDS_ERR_READ_LINE:
    case IDS_ERR_PARSE_MODE:
    case IDS_ERR_WRITE_LINE:
    case IDS_ERR_READ_TIMEOUTS:
    case IDS_ERR_WRITE_TIMEOUTS:
    case IDS_ERR_MODEL:
    case IDS_ERR_STATUS:
    case IDS_PRINTER_BUSY:
    case IDS_LOCK_OTHER_USER:
    case IDS_JOURNAL_UNWRITABLE:
        return true;
    }
    return false;
}

json committed_json(const ChangeResult &result)
{
    if (result.code == EXIT_DONE)
        return true;
    return result.committed ? json() : json(false);
}

json value_json(const NewValue &value)
{
    switch (SETTING_NAMES[value.setting].kind) {
    case KIND_PIN:
        return value.number == 0;
    case KIND_NAME:
    case KIND_ADDRESS:
        return utf8_of_ansi(value.text);
    case KIND_NUMBER:
    case KIND_CHOICE:
        break;
    }
    return value.number;
}

}  // namespace

void report_session_failure(const std::string &queue, const std::string &prefix, const QueueSession &session)
{
    report_complaint(prefix + session.error());
    report_printer(queue, session.code(), session.error(), json::object());
}

QueueSession::QueueSession(const std::string &queue, const Options &options) : code_(EXIT_DONE), locked_(false)
{
    // The lock comes before the queue's port is read: a run that holds it
    // may have pointed a COM queue at "FILE:", and gives it back before it
    // lets go; one killed meanwhile left a note, acted on here.
    DWORD why = 0;
    locked_ = take_queue_lock(queue.c_str(), 0, &why) != 0;
    if (!locked_ && options.wait_seconds > 0) {
        report_progress(without_controls(queue) + ": another program is using the printer; waiting up to "
                        + std::to_string(options.wait_seconds) + " s");
        locked_ = take_queue_lock(queue.c_str(), options.wait_seconds * 1000UL, &why) != 0;
    }
    if (!locked_) {
        code_ = EXIT_BUSY;
        error_ = "queue \"" + escaped(queue) + "\" " + (why == LOCK_HELD_BY_OTHER_USER ? "is held by another user: "
                                                                                    : "is busy: ")
                 + message_text(why == LOCK_HELD_BY_OTHER_USER ? IDS_LOCK_OTHER_USER : IDS_PRINTER_BUSY, 0);
        return;
    }
    restore_queue_left_switched(queue.c_str());
    code_ = open_queue(queue, &error_);
}

QueueSession::~QueueSession()
{
    if (locked_)
        release_queue_lock();
}

std::vector<QueueEntry> driver_queues(void)
{
    std::vector<QueueEntry> queues;
    QueueList().for_each_driver_queue(collect_queue, &queues);
    return queues;
}

std::string queues_of(const Options &options, const std::vector<std::string> &named,
                      std::vector<std::string> *queues)
{
    const std::string &command = options.words[0];
    if (options.all) {
        if (!named.empty())
            return command + " takes either queues or --all";
        // A COM queue is on "FILE:" while another run talks to its printer:
        // it is waited for, not left out.
        for (const QueueEntry &q : driver_queues()) {
            if (q.kind != PORT_UNSUPPORTED || lstrcmpiA(q.port.c_str(), "FILE:") == 0)
                queues->push_back(q.name);
        }
        return "";
    }
    if (named.empty())
        return command + " needs a queue, or --all";
    *queues = named;
    return "";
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

std::string message_text(UINT id, DWORD error)
{
    char text[FORMATTED_MAX];
    message_line(id, error, text);
    return text;
}

int refusal_code(UINT text_id)
{
    switch (text_id) {
    case IDS_PRINTER_BUSY:
    case IDS_LOCK_OTHER_USER:
        return EXIT_BUSY;
    case IDS_JOURNAL_UNWRITABLE:
        return EXIT_QUEUE;
    }
    return EXIT_DONE;
}

std::string unread_reason(int setting, const Reading &r)
{
    const UINT refused = refusal_text(r.error);
    return std::string(SETTING_NAMES[setting].name) + ": "
           + (refused != 0 ? message_text(refused, 0) : message_text(IDS_READ_FAILED, r.error));
}

int readings_failure(const bool wanted[SETTING_COUNT], const Reading readings[SETTING_COUNT], std::string *error)
{
    for (int i = 0; i < SETTING_COUNT; ++i) {
        if (!wanted[i] || readings[i].ok)
            continue;
        const int refused = refusal_code(refusal_text(readings[i].error));
        if (refused != EXIT_DONE) {
            *error = unread_reason(i, readings[i]);
            return refused;
        }
        if (other_model_answers()) {
            *error = message_text(IDS_ERR_MODEL, 0);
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
    if (!r.ok)
        return nullptr;
    switch (SETTING_NAMES[setting].kind) {
    case KIND_NAME:
    case KIND_ADDRESS:
        return utf8_of_ansi(r.text);
    case KIND_PIN:
        return r.number == 0;
    case KIND_NUMBER:
    case KIND_CHOICE:
        break;
    }
    return r.number;
}

std::string reading_text(int setting, const Reading &r)
{
    switch (SETTING_NAMES[setting].kind) {
    case KIND_NAME:
    case KIND_ADDRESS:
        return escaped(r.text);
    case KIND_PIN:
        return pin_word(r.number);
    case KIND_NUMBER:
    case KIND_CHOICE:
        break;
    }
    return std::to_string(r.number);
}

std::string change_value_text(const NewValue &value)
{
    if (value.setting == SETTING_PIN)
        return pin_word(value.number);
    return escaped(value.text);
}

ChangeResult change_result(const NewValue &value, const ChangeOutcome &outcome)
{
    switch (outcome.code) {
    case WORKER_DONE:
        return {EXIT_DONE, message_text(IDS_CHANGE_DONE, 0), true};
    case WORKER_DONE_SERIAL:
        return {EXIT_DONE, message_text(IDS_CHANGE_DONE_SERIAL, 0), true};
    case WORKER_STOPPED:
        if (outcome.text_id != 0)
            return {EXIT_PRINTER, message_text(outcome.text_id, outcome.error), true};
        return {EXIT_PRINTER, "The change was stopped at the firmware question. The printer keeps its setting.", true};
    default:
        break;
    }
    std::string message = message_text(outcome.text_id, outcome.error);
    if (refusal_code(outcome.text_id) != EXIT_DONE)
        return {refusal_code(outcome.text_id), message, true};
    if (outcome.text_id == IDS_ERR_MODEL)
        return {EXIT_QUEUE, message, true};
    if (nothing_sent(outcome.text_id))
        return {EXIT_PRINTER, message, true};
    if (value.setting == SETTING_PIN && value.number == 0 && g_app.pin_state_current == 0)
        message += " The printer now asks for a PIN code and still holds its old code.";
    message += " The new value may have reached the printer without being stored: switch the printer off and"
               " on, then make the change again.";
    return {EXIT_PRINTER, message, false};
}

json change_json(const NewValue &value, const ChangeResult &result)
{
    return {{"setting", SETTING_NAMES[value.setting].name},
            {"value", value_json(value)},
            {"ok", result.code == EXIT_DONE},
            {"committed", committed_json(result)},
            {"message", utf8_of_ansi(result.message)}};
}
