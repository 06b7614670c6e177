// A command's work on one printer: the platform's checks of the queue or
// device named, its lock for the whole of it, and the readings and change
// outcomes as the report takes them.
#ifndef VX318UT_CONSOLE_SESSION_H
#define VX318UT_CONSOLE_SESSION_H

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "console/device.h"
#include "console/options.h"

// Where the session's printer is: its port or device, and its kind
// as list names it. Only once the session is open.
struct PrinterPort {
    std::string port;
    std::string kind;
};

// The queue or device checked and its lock taken, waiting up to the --wait
// seconds; released when it goes, with whatever the platform held for the
// run. code() is EXIT_DONE, or the code to report with error(). The
// printer operations of console/device.h act on the session open.
class QueueSession {
public:
    QueueSession(const std::string &queue, const Options &options);
    ~QueueSession();
    QueueSession(const QueueSession &) = delete;
    QueueSession &operator=(const QueueSession &) = delete;

    int code() const { return code_; }
    const std::string &error() const { return error_; }
    PrinterPort port() const;

private:
    struct Held;
    int code_;
    std::string error_;
    std::unique_ptr<Held> held_;
};

// Reports a queue the session could not open, prefix before the complaint.
void report_session_failure(const std::string &queue, const std::string &prefix, const QueueSession &session);

// The printers a command works on: those named, or with --all every one
// the program serves; those --all leaves out are reported with the reason.
// False once a usage error or a failed listing has been reported.
bool queues_of(const Options &options, const std::vector<std::string> &named, std::vector<std::string> *queues);

// The platform's part of --all: every printer served into *queues, those
// left out reported. False once a failed listing has been reported.
bool served_queues(std::vector<std::string> *queues);

// What the printer of each queue or device is reached through, as the
// fleet runner keys its jobs: printers of one key take turns. A name that
// reaches nothing keeps to itself; its session says why.
std::vector<std::string> printer_port_keys(const std::vector<std::string> &queues);

// Whether a printer may have this name, or the system cannot say: then the
// session's own look-up reports why.
bool may_be_queue(const std::string &word);

// "SETTING: " and why a reading failed.
std::string unread_reason(int setting, const Reading &r);

// The code and message that failed readings stand for: the model's when
// another model answers, else the first failed setting's. EXIT_DONE and ""
// when every wanted setting was read.
int readings_failure(const bool wanted[SETTING_COUNT], const Reading readings[SETTING_COUNT], std::string *error);

// A reading as JSON (null when unread) and as text for a line of output
// (escaped: a printer's bytes never make a line of their own).
nlohmann::json reading_json(int setting, const Reading &r);
std::string reading_text(int setting, const Reading &r);

// A new value checked by check_setting_value.
struct NewValue {
    int setting;
    unsigned long number;
    char text[SESSION_TEXT_SIZE];
};

// The new value into the change's request.
void take_new_value(const NewValue &value, ChangeRequest &request);

// What one change did, for the report: its code, the message, and whether
// the printer may now hold a value that was sent but not stored.
struct ChangeReport {
    int code;
    std::string message;
    bool committed;
};
ChangeReport change_report(const NewValue &value, const ChangeResult &change);

// The shown value of a change: the PIN state as on or off.
std::string change_value_text(const NewValue &value);

// One change for the JSON report: setting, value, ok, committed (true when
// done, false when a value may have been sent but not stored, null when
// nothing was sent) and message.
nlohmann::json change_json(const NewValue &value, const ChangeReport &result);

#endif
