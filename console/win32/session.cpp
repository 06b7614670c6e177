#include "console/session.h"

#include "console/win32/driver_queues.h"
#include "console/failure_table.h"
#include "console/message_table.h"
#include "console/report.h"
#include "console/text.h"
#include "console/win32/open_queue.h"
#include "console/win32/port_library.h"
#include "session/fleet_run.h"
#include "win32/link.h"
#include "win32/port_redirect.h"
#include "win32/queue_lock.h"
#include "win32/queue_printer.h"
#include "win32/queues.h"
#include "win32/switch_journal.h"

using nlohmann::json;

namespace {

std::string queue_list_failure(DWORD error)
{
    return "the printer queues cannot be listed: the spooler gave " + system_error_text(error);
}

// The start-up checks of the windows, for the queue named: everything the
// operations need goes to *facts.
int open_queue(const std::string &queue, QueueFacts *facts, PrinterPort *port, std::string *error)
{
    if (!driver_key_present()) {
        *error = console_message(MESSAGE_NO_DRIVER);
        return EXIT_QUEUE;
    }
    const QueueList queues;
    if (!queues.listed()) {
        *error = queue_list_failure(queues.error());
        return EXIT_PRINTER;
    }
    const SpoolerQueue *found = nullptr;
    switch (queues.driver_queue(queue, &found)) {
    case MATCH_NONE:
        *error = "no printer queue named \"" + without_controls(queue) + "\" uses the " + DRIVER_NAME + " driver";
        return EXIT_QUEUE;
    case MATCH_MANY:
        *error = "more than one printer queue is named \"" + without_controls(queue) + "\": none is taken";
        return EXIT_USAGE;
    case MATCH_ONE:
        break;
    }
    port->port = found->port;
    port->kind = port_kind_name(classify_port(found->port.c_str()));
    switch (learn_queue_facts(*found, facts)) {
    case QUEUE_NO_INFO_PATH:
        *error = TEXT_NO_INFO_PATH;
        return EXIT_QUEUE;
    case QUEUE_NOT_INSTALLED:
        *error = console_message(MESSAGE_NO_DRIVER);
        return EXIT_QUEUE;
    case QUEUE_NO_INFO_MODULE:
        *error = TEXT_NO_INFO_MODULE;
        return EXIT_QUEUE;
    case QUEUE_OK:
        break;
    }
    // The lock is held: no run of the programs has the queue on "FILE:"
    // now, and a note of one that had is acted on already.
    if (is_file_port(facts->port.c_str())) {
        *error = "queue \"" + without_controls(queue) + "\" was left on FILE: by another run: " + console_message(MESSAGE_LEFT_ON_FILE);
        return EXIT_QUEUE;
    }
    if (facts->kind == PORT_UNSUPPORTED) {
        *error = failure_message(OPERATION_READ, SETTING_POWEROFF, FAILURE_PORT_UNSUPPORTED, 0);
        return EXIT_QUEUE;
    }
    if (facts->kind == PORT_COM && !journal_writable()) {
        *error = failure_message(OPERATION_READ, SETTING_POWEROFF, FAILURE_JOURNAL_UNWRITABLE, 0);
        return EXIT_QUEUE;
    }
    return facts->kind == PORT_USB ? load_port_library(error) : EXIT_DONE;
}

// COM and a number, a colon or not, in any case: a COM port to Windows,
// which takes device names without regard to case.
bool windows_takes_for_com(const std::string &port)
{
    if (port.size() < 4 || CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, port.c_str(), 3, "COM", 3) != CSTR_EQUAL)
        return false;
    size_t at = 3;
    while (at < port.size() && port[at] >= '0' && port[at] <= '9')
        ++at;
    return at > 3 && (at == port.size() || (at + 1 == port.size() && port[at] == ':'));
}

}  // namespace

// The queue's lock, given back when the session ends, and what the
// session's operations learn of its queue.
struct QueueSession::Held {
    bool locked = false;
    PrinterPort port;
    QueueFacts facts = {std::string(), std::string(), PORT_UNSUPPORTED, 0};
    Held() = default;
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;
    ~Held()
    {
        set_open_queue_facts(nullptr);
        if (locked)
            release_queue_lock();
    }
};

QueueSession::QueueSession(const std::string &queue, const Options &options)
    : code_(EXIT_DONE), held_(new Held)
{
    // The lock comes before the queue's port is read: a run that holds it
    // may have pointed a COM queue at "FILE:", and gives it back before it
    // lets go; one killed meanwhile left a note, acted on here.
    DWORD why = 0;
    held_->locked = take_queue_lock(queue.c_str(), 0, &why) != 0;
    if (!held_->locked && options.wait_seconds > 0) {
        report_progress(without_controls(queue) + ": another program is using the printer; waiting up to "
                        + std::to_string(options.wait_seconds) + " s");
        held_->locked = take_queue_lock(queue.c_str(), options.wait_seconds * 1000UL, &why) != 0;
    }
    if (!held_->locked) {
        code_ = EXIT_BUSY;
        error_ = "queue \"" + without_controls(queue) + "\" " + (why == LOCK_HELD_BY_OTHER_USER ? "is held by another user: "
                                                                                    : "is busy: ")
                 + failure_message(OPERATION_READ, SETTING_POWEROFF,
                                   why == LOCK_HELD_BY_OTHER_USER ? FAILURE_LOCK_OTHER_USER : FAILURE_PORT_BUSY, 0);
        return;
    }
    restore_queue_left_switched(queue.c_str());
    code_ = open_queue(queue, &held_->facts, &held_->port, &error_);
    if (code_ == EXIT_DONE)
        set_open_queue_facts(&held_->facts);
}

QueueSession::~QueueSession() = default;

PrinterPort QueueSession::port() const
{
    return held_->port;
}

namespace {

// A COM queue on "FILE:" has its own port in the note of the run that
// switched it, and reaches that port's device once the port is back.
std::string own_port(const SpoolerQueue &queue)
{
    if (is_file_port(queue.port.c_str()))
        for (const SwitchNote &note : journal_notes_of(queue.name.c_str()))
            if (!note.port.empty())
                return note.port;
    return queue.port;
}

// A COM queue and the alias of its port reach one device; a USB queue
// reaches the printer of its port through the port library.
std::string port_key_in(const QueueList &queues, const std::string &queue)
{
    const SpoolerQueue *found = nullptr;
    if (!queues.listed() || queues.driver_queue(queue, &found) != MATCH_ONE)
        return fleet_target(queue, TARGET_UNSUPPORTED, std::string()).port_key;
    const std::string port = own_port(*found);
    const PortKind kind = classify_port(port.c_str());
    char device[TEXT_MAX];
    serial_device_name(kind, port.c_str(), device);
    return fleet_target(queue, queue_target(kind, 0).kind, kind == PORT_USB ? port : device).port_key;
}

}  // namespace

// One listing for the whole run: each listing costs the spooler a round
// of its own.
std::vector<std::string> printer_port_keys(const std::vector<std::string> &queues)
{
    const QueueList listed;
    std::vector<std::string> keys;
    for (const std::string &queue : queues)
        keys.push_back(port_key_in(listed, queue));
    return keys;
}

bool driver_queues(std::vector<QueueEntry> *queues, std::string *error)
{
    const QueueList list;
    if (!list.listed()) {
        *error = queue_list_failure(list.error());
        return false;
    }
    for (const SpoolerQueue &q : list.driver_queues())
        queues->push_back({q.name, q.port, classify_port(q.port.c_str()), q.whole});
    return true;
}

std::string left_out_reason(const QueueEntry &queue)
{
    if (!queue.whole)
        return "its name or port cannot be kept whole";
    // A COM queue is on "FILE:" while another run talks to its printer:
    // it is waited for, not left out.
    if (queue.kind != PORT_UNSUPPORTED || is_file_port(queue.port.c_str()))
        return "";
    const std::string port = without_controls(queue.port);
    if (queue.port.empty())
        return "it has no port";
    if (windows_takes_for_com(queue.port))
        return "its port " + port + " is a COM port to Windows, but only COM ports named as the spooler names them,"
               " COM and the number in capitals, are served";
    return "its port " + port + " is neither a USB nor a COM port";
}

void report_skipped(const std::vector<QueueEntry> &left_out)
{
    json skipped = json::array();
    for (const QueueEntry &q : left_out) {
        const std::string reason = left_out_reason(q);
        report_complaint("left out \"" + without_controls(q.name) + "\": " + reason);
        skipped.push_back({{"queue", q.name}, {"port", q.port}, {"reason", reason}});
    }
    report_field("skipped", skipped);
}

bool served_queues(std::vector<std::string> *queues)
{
    std::vector<QueueEntry> listed;
    std::string error;
    if (!driver_queues(&listed, &error)) {
        report_failure(EXIT_PRINTER, error);
        return false;
    }
    std::vector<QueueEntry> left_out;
    for (const QueueEntry &q : listed) {
        if (left_out_reason(q).empty())
            queues->push_back(q.name);
        else
            left_out.push_back(q);
    }
    report_skipped(left_out);
    return true;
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

bool may_be_queue(const std::string &word)
{
    const QueueList queues;
    return !queues.listed() || queues.has(word);
}
