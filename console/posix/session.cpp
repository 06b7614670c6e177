#include "console/session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>

#include "console/failure_table.h"
#include "console/posix/cups_words.h"
#include "console/posix/errno_words.h"
#include "console/posix/fleet.h"
#include "console/posix/open_printer.h"
#include "console/posix/session.h"
#include "console/posix/target_name.h"
#include "console/report.h"
#include "console/text.h"
#include "posix/cups_queues.h"
#include "posix/device_lock.h"
#include "posix/usb_printers.h"

namespace {

// The queues the open sessions hold stopped (each worker of a run in
// parallel has one), for an end from outside.
struct HeldQueues {
    std::mutex lock;
    std::set<QueueHold *> holds;
};

HeldQueues &held_queues()
{
    static HeldQueues *held = new HeldQueues;  // never deleted: an end may come while statics go
    return *held;
}

void note_held(QueueHold *hold)
{
    HeldQueues &h = held_queues();
    std::lock_guard<std::mutex> guard(h.lock);
    h.holds.insert(hold);
}

// false when an end from outside has taken it.
bool take_back_held(QueueHold *hold)
{
    HeldQueues &h = held_queues();
    std::lock_guard<std::mutex> guard(h.lock);
    return h.holds.erase(hold) == 1;
}

bool same_name(const std::string &a, const std::string &b)
{
    // CUPS takes queue names without regard to ASCII case.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y)
            return false;
    }
    return true;
}

std::string quoted(const std::string &name)
{
    return "\"" + without_controls(name) + "\"";
}

// The CUPS queue named, its device found from its URI.
int queue_device(const std::string &name, const std::vector<CupsQueue> &queues, TargetName *target,
                 std::string *error)
{
    const CupsQueue *found = nullptr;
    for (const CupsQueue &q : queues) {
        if (!same_name(q.name, name))
            continue;
        if (found) {
            *error = "more than one CUPS queue is named " + quoted(name) + ": none is taken";
            return EXIT_USAGE;
        }
        found = &q;
    }
    if (!found) {
        *error = "no CUPS queue is named " + quoted(name);
        return EXIT_QUEUE;
    }
    if (!found->whole) {
        *error = "queue " + quoted(name) + ": its name or device URI cannot be kept whole";
        return EXIT_QUEUE;
    }
    if (!is_vx318_queue(*found)) {
        *error = "queue " + quoted(name) + " is not a Quillon VX-318 queue: its make and model is "
                 + quoted(found->make_and_model);
        return EXIT_QUEUE;
    }
    switch (device_of_uri(found->device_uri, SYSFS_ROOT, &target->kind, &target->path)) {
    case URI_DEVICE:
        target->is_device = true;
        return EXIT_DONE;
    case URI_OTHER_SCHEME:
        *error = "queue " + quoted(name) + " prints to " + quoted(found->device_uri)
                 + ", neither a serial: nor a usb: device";
        return EXIT_QUEUE;
    case URI_NO_DEVICE:
        *error = "queue " + quoted(name) + ": no USB printer-class device is the printer of its device URI "
                 + quoted(found->device_uri) + " (unplugged or switched off?)";
        return EXIT_QUEUE;
    case URI_MANY_DEVICES:
        *error = "queue " + quoted(name) + ": two USB printer-class devices match its device URI "
                 + quoted(found->device_uri) + ": none is taken";
        return EXIT_QUEUE;
    case URI_BAD:
        break;
    }
    *error = "queue " + quoted(name) + ": its device URI " + quoted(found->device_uri) + " cannot be read";
    return EXIT_QUEUE;
}

// Whether the path is a device of the kind named, before its lock: a
// path that is no device has no lock to take.
int check_device_file(const TargetName &target, std::string *error)
{
    struct stat st;
    if (stat(target.path.c_str(), &st) != 0) {
        *error = without_controls(target.path) + ": " + errno_words(errno);
        return EXIT_QUEUE;
    }
    if (!S_ISCHR(st.st_mode)) {
        *error = without_controls(target.path) + " is not a "
                 + (target.kind == DEVICE_SERIAL ? "serial device" : "printer device");
        return EXIT_QUEUE;
    }
    return EXIT_DONE;
}

// The device opened once the lock is held, as the operations will open it:
// a serial device must be a terminal.
int check_device_opens(const TargetName &target, std::string *error)
{
    const int fd = open(target.path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        *error = without_controls(target.path) + ": " + device_open_words(e, target.kind);
        return e == ENOENT || e == ENODEV || e == ENXIO ? EXIT_QUEUE : EXIT_PRINTER;
    }
    const bool serial = isatty(fd) != 0;
    close(fd);
    if (target.kind == DEVICE_SERIAL && !serial) {
        *error = without_controls(target.path) + " is not a serial device";
        return EXIT_QUEUE;
    }
    return EXIT_DONE;
}

std::string lock_refusal(const std::string &name, LockOutcome outcome, int error)
{
    switch (outcome) {
    case LOCK_OTHER_USER:
        return quoted(name) + " is held by another user: "
               + failure_message(OPERATION_READ, SETTING_POWEROFF, FAILURE_LOCK_OTHER_USER, 0);
    case LOCK_BUSY:
        return quoted(name) + " is busy: " + failure_message(OPERATION_READ, SETTING_POWEROFF, FAILURE_PORT_BUSY, 0);
    case LOCK_FAILED:
    case LOCK_TAKEN:
        break;
    }
    return quoted(name) + ": the printer's lock cannot be taken (" + errno_words(error) + ")";
}

}  // namespace

// Made in this order and given back in the other: the lock is held until
// the queues run again and the device is closed.
struct QueueSession::Held {
    PrinterPort port;
    DeviceLock lock;
    std::unique_ptr<QueueHold> queues;
    std::unique_ptr<DevicePrinter> printer;
    OpenPrinter open = {nullptr, Target{}};
    Held() = default;
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;
    ~Held()
    {
        set_open_printer(nullptr);
        printer.reset();
        if (!queues)
            return;
        // An end from outside that took them starts them again itself, and
        // may still be at it: they are its now.
        if (!take_back_held(queues.get())) {
            queues.release();
            return;
        }
        CupsError error;
        // A queue left stopped prints nothing: a fleet tool must see it in
        // the code and the report, not only on standard error.
        if (!queues->release(&error))
            report_failure(EXIT_PRINTER, "a CUPS queue could not be started again: " + cups_error_words(error)
                                             + "; the next run on the printer starts it");
    }
};

namespace {

std::string listing_failure(const CupsError &problem)
{
    return "the CUPS queues cannot be listed: " + cups_error_words(problem);
}

// The device a name stands for: a path as it is, a queue's through its URI.
// The queues on a device named by path are asked for once, with its lock
// held: every question to a CUPS server costs a round trip. *cups_answered
// says whether a server answered for a queue named.
int find_device(const std::string &name, TargetName *target, bool *cups_answered, std::string *error)
{
    *target = target_of_name(name);
    *cups_answered = false;
    if (target->is_device)
        return check_device_file(*target, error);
    std::vector<CupsQueue> queues;
    CupsError problem;
    if (!cups_queues(&queues, &problem)) {
        *error = listing_failure(problem);
        return EXIT_PRINTER;
    }
    *cups_answered = true;
    const int code = queue_device(name, queues, target, error);
    return code == EXIT_DONE ? check_device_file(*target, error) : code;
}

int take_device_lock(DeviceLock &lock, const std::string &name, const std::string &path, unsigned wait_seconds,
                     std::string *error)
{
    LockOutcome taken = lock.take(path, 0);
    if ((taken == LOCK_BUSY || taken == LOCK_OTHER_USER) && wait_seconds > 0) {
        report_progress(without_controls(name) + ": another program is using the printer; waiting up to "
                        + std::to_string(wait_seconds) + " s");
        taken = lock.take(path, wait_seconds * 1000U);
    }
    if (taken == LOCK_TAKEN)
        return EXIT_DONE;
    *error = lock_refusal(name, taken, lock.error());
    return taken == LOCK_FAILED ? EXIT_PRINTER : EXIT_BUSY;
}

// With the lock held: the queues a killed run left stopped on the device
// started again, then every queue on it stopped, as CUPS has them now. A
// server that answered before the lock and no longer does (restarting, or
// hung) may still send a job: nothing is sent to a printer it may serve.
int hold_device_queues(std::unique_ptr<QueueHold> *hold, const std::string &path, bool cups_answered,
                       std::string *error)
{
    std::vector<CupsQueue> queues;
    CupsError problem;
    if (!cups_queues(&queues, &problem)) {
        // A system with no CUPS server has no queue on the device; one
        // that answered before the lock, or cannot be asked, may have one,
        // which could send a job in the middle of a change.
        if (!cups_answered && problem.problem == CUPS_UNREACHABLE)
            return EXIT_DONE;
        *error = "the CUPS queues on " + without_controls(path) + " cannot be listed: " + cups_error_words(problem)
                 + "; nothing was sent";
        return EXIT_PRINTER;
    }
    if (!restart_queues_left_stopped(QUEUE_JOURNAL_DIR, path, &problem))
        report_complaint("a CUPS queue a run left stopped could not be started again: " + cups_error_words(problem));
    hold->reset(new QueueHold(QUEUE_JOURNAL_DIR, path));
    note_held(hold->get());
    if ((*hold)->take(queues_on_device(queues, path, SYSFS_ROOT), &problem))
        return EXIT_DONE;
    *error = "the CUPS queues on " + without_controls(path) + " cannot be stopped: " + cups_error_words(problem)
             + "; nothing was sent";
    return EXIT_PRINTER;
}

}  // namespace

QueueSession::QueueSession(const std::string &name, const Options &options) : code_(EXIT_DONE), held_(new Held)
{
    TargetName target;
    bool cups_answered = false;
    code_ = find_device(name, &target, &cups_answered, &error_);
    if (code_ == EXIT_DONE)
        code_ = take_device_lock(held_->lock, name, target.path, options.wait_seconds, &error_);
    if (code_ == EXIT_DONE)
        code_ = check_device_opens(target, &error_);
    if (code_ == EXIT_DONE)
        code_ = hold_device_queues(&held_->queues, target.path, cups_answered, &error_);
    if (code_ != EXIT_DONE)
        return;
    held_->port = {target.path, target.kind == DEVICE_USB_CLASS ? "usb" : "serial"};
    held_->printer.reset(new DevicePrinter(target.path));
    held_->open = OpenPrinter{held_->printer.get(), device_target(target.kind, wanted_model_code())};
    set_open_printer(&held_->open);
}

QueueSession::~QueueSession() = default;

PrinterPort QueueSession::port() const
{
    return held_->port;
}

namespace {

// There is no port library on POSIX: every device is a port of its own,
// known by its device number so that a link and a queue on it share it.
std::string printer_port_key(const std::string &name)
{
    TargetName target;
    bool cups_answered = false;
    std::string error;
    struct stat st;
    if (find_device(name, &target, &cups_answered, &error) != EXIT_DONE || stat(target.path.c_str(), &st) != 0)
        return "name " + name;
    return "device " + std::to_string(static_cast<unsigned long long>(st.st_rdev));
}

}  // namespace

std::vector<std::string> printer_port_keys(const std::vector<std::string> &names)
{
    std::vector<std::string> keys;
    for (const std::string &name : names)
        keys.push_back(printer_port_key(name));
    return keys;
}

void session_may_end(void)
{
    std::set<QueueHold *> taken;
    {
        HeldQueues &h = held_queues();
        std::lock_guard<std::mutex> guard(h.lock);
        taken.swap(h.holds);
    }
    CupsError ignored;
    for (QueueHold *held : taken)
        held->release(&ignored);
}

bool served_queues(std::vector<std::string> *queues)
{
    std::vector<FleetEntry> listed;
    std::string error;
    if (!fleet_entries(&listed, &error)) {
        report_failure(EXIT_PRINTER, error);
        return false;
    }
    for (const FleetEntry &e : listed) {
        if (e.reason.empty())
            queues->push_back(e.name);
    }
    report_left_out(listed);
    return true;
}

bool may_be_queue(const std::string &word)
{
    std::vector<CupsQueue> queues;
    CupsError problem;
    // With no CUPS server there is no queue; one that cannot be asked may
    // have it, and the session says why it cannot be read.
    if (!cups_queues(&queues, &problem))
        return problem.problem != CUPS_UNREACHABLE;
    for (const CupsQueue &q : queues) {
        if (same_name(q.name, word))
            return true;
    }
    return false;
}
