// Every operation on both port kinds under every fault at every step, on a
// virtual clock, against the simulator's own printer model (tools/vx318sim,
// written from the byte tables apart from the product). Each case is checked
// for the same properties, not against an expectation of its own: a value
// reported is the printer's or none, a commit follows only a read-back that
// came back exactly, a failure is a failure with its message and a success
// a success, nothing but the protocol's commands follows a failure, and the
// operation ends within its budgets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "matrix_properties.h"
#include "printer.h"
#include "session/change_run.h"
#include "session/session.h"
#include "session/settings_table.h"

namespace {

Bytes operator+(Bytes a, const Bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Where a case's clock starts; the tick count wraps, so a slice of the
// matrix starts just before it does.
std::uint32_t clock_start = 100000;

// Thrown when an operation has waited far beyond every budget, as one that
// took a wrapped deadline for a far one would.
struct Runaway {};
enum { RUNAWAY_MS = 10 * 60 * 1000 };

// Whether tick a comes after tick b, across the wrap.
bool after(std::uint32_t a, std::uint32_t b)
{
    return static_cast<std::int32_t>(a - b) > 0;
}

class VirtualClock : public Clock {
public:
    std::uint32_t t = clock_start;
    std::uint32_t now() override { return t; }
    void wait(std::uint32_t ms) override { advance(ms); }
    void advance(std::uint32_t ms)
    {
        t += ms;
        if (t - clock_start > RUNAWAY_MS)
            throw Runaway();
    }
};

// What happens to one reply of the printer.
enum FaultKind {
    F_NONE,
    F_DROP,      // no answer
    F_LATE,      // the whole answer after its budget
    F_CUT,       // the first `at` bytes, the rest never
    F_CUT_LATE,  // the first `at` bytes, the rest after the budget
    F_LONGER,    // one byte more than the reply
    F_NOISE,     // a stray byte before it
    F_SILENT,    // no answer to this command nor to any after it
    F_UNWRITTEN, // the command is not taken: its write fails
    F_SLOW,      // the whole answer SLOW_MS late: in time for most status budgets only
    F_KINDS
};

const char *const FAULT_NAMES[F_KINDS] = {"none",  "drop",  "late",   "cut",      "cut-late",
                                          "longer", "noise", "silent", "unwritten", "slow"};

struct Fault {
    FaultKind kind;
    int reply;  // which of the printer's replies, from 0; for F_UNWRITTEN which command
    int at;     // where F_CUT and F_CUT_LATE cut
};

// What the printer got and how each reply went.
const std::uint32_t SLOW_MS = 1000;

struct ReplyNote {
    Bytes command;
    Bytes reply;
    bool intact;  // sent whole and within its budget
    size_t write;  // the command's place among the writes
    bool heard;    // any byte of it came
    std::uint32_t first_due;  // when the first did
};

// A command that sets a value: the printer may hold it uncommitted.
bool is_set(const Bytes &command)
{
    return command.size() >= 4 && command[0] == 0x55
           && ((command[1] == 0x0D && command[2] <= 0x09 && command[2] != 0x02 && command[2] != 0x03)
               || (command[1] == 0x0B && command[2] == 0x03));
}

// The simulated printer behind a transport of either kind, with one fault
// on one of its replies.
class ModelPort : public LinkTransport {
public:
    ModelPort(Printer &printer, VirtualClock &clock, bool usb, Fault fault, bool commit_fails)
        : printer_(printer), clock_(clock), usb_(usb), fault_(fault), commit_fails_(commit_fails)
    {
    }

    std::vector<ReplyNote> replies;
    // Every command the operation tried to write, taken or not.
    std::vector<Bytes> written;
    // The same with when each went and when its reply was last read.
    std::vector<Written> wire;
    // The discoverability flag of a shared byte set is not kept.
    bool drops_flag = false;
    // Each set command's last byte comes back at once, before any command
    // after it: an echo nobody asked for. (One that came after the next
    // command could not be told from that command's reply.)
    bool echo_sets = false;
    bool commit_sent = false;
    size_t replies_before_commit = 0;
    // Writes the port refuses, by their first bytes, and every command
    // that reached the printer.
    std::vector<Bytes> refused;
    std::vector<Bytes> reached;

    // The PIN code's set command as the product handed it over, looked at
    // again when the next command goes out, while the change still runs.
    const unsigned char *pin_command = nullptr;
    std::uint32_t pin_command_len = 0;
    int pin_commands_seen_wiped = 0;
    // Where each write came from and each read went, to tell whose buffers
    // the PIN code passed through.
    std::vector<const unsigned char *> written_from;
    std::vector<const unsigned char *> read_into;

    int write(const unsigned char *bytes, std::uint32_t len, std::uint32_t) override
    {
        if (pin_command != nullptr) {
            pin_commands_seen_wiped += std::all_of(pin_command, pin_command + pin_command_len,
                                                   [](unsigned char b) { return b == 0; });
            pin_command = nullptr;
        }
        const Bytes command(bytes, bytes + len);
        written.push_back(command);
        wire.push_back({command, clock_.t, clock_.t});
        written_from.push_back(bytes);
        if (fault_.kind == F_UNWRITTEN && static_cast<int>(written.size()) - 1 == fault_.reply)
            return 0;
        if (len > 3 && bytes[0] == 0x55 && bytes[1] == 0x0D && bytes[2] == 0x01) {
            pin_command = bytes;
            pin_command_len = len;
        }
        for (const Bytes &prefix : refused) {
            if (command.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), command.begin()))
                return 0;
        }
        if (command == Bytes{0x55, 0x0D, 0x03}) {
            if (commit_fails_)
                return 0;
            commit_sent = true;
            replies_before_commit = replies.size();
        }
        reached.push_back(command);
        const std::vector<Piece> pieces = printer_feed(printer_, usb_ ? USB : SERIAL, command, clock_.t);
        if (drops_flag && command.size() == 4 && command[0] == 0x55 && command[1] == 0x0D && command[2] == 0x08)
            printer_.settings.shared = decode_byte(DECODE_POWERSAVE, printer_.settings.shared) & 0xFF;
        // The model answers a command in one piece at most here.
        for (const Piece &p : pieces)
            queue_reply(command, p.bytes);
        if (echo_sets && is_set(command))
            push(clock_.t, command, command.size() - 1, command.size());
        return 1;
    }

    int read(unsigned char *dst, std::uint32_t want, std::uint32_t budget_ms, std::uint32_t *count) override
    {
        const std::uint32_t wait = usb_ ? budget_ms : (budget_ms < 100 ? budget_ms : 100);
        if (incoming_.empty() || after(incoming_.front().due, clock_.t)) {
            const std::uint32_t until = clock_.t + wait;
            clock_.advance((!incoming_.empty() && after(until, incoming_.front().due) ? incoming_.front().due : until)
                           - clock_.t);
        }
        std::uint32_t n = 0;
        while (n < want && !incoming_.empty() && !after(incoming_.front().due, clock_.t)) {
            dst[n++] = incoming_.front().byte;
            if (incoming_.front().reply_to >= 0)
                wire[incoming_.front().reply_to].done_at = clock_.t;
            incoming_.pop_front();
        }
        if (n > 0)
            read_into.push_back(dst);
        *count = n;
        return 1;
    }

    void discard() override
    {
        while (!usb_ && !incoming_.empty() && !after(incoming_.front().due, clock_.t))
            incoming_.pop_front();
    }

private:
    struct Due {
        std::uint32_t due;
        unsigned char byte;
        int reply_to;  // the command whose reply it is, -1 for none
    };

    // The reader's budget for the reply to command, which a late reply
    // misses by 200 ms.
public:
    std::uint32_t budget_of(const Bytes &command) const
    {
        if (command[0] == 0x1B)
            return usb_ ? 2000 : 500;
        if (command[1] == 0x0E)
            return command[2] == 0x01 ? 3000 : 2000;
        return 500;
    }

private:
    void push(std::uint32_t due, const Bytes &bytes, size_t from, size_t to, int reply_to = -1)
    {
        // Bytes never overtake those sent before them.
        if (!incoming_.empty() && after(incoming_.back().due, due))
            due = incoming_.back().due;
        for (size_t i = from; i < to; ++i)
            incoming_.push_back({due, bytes[i], reply_to});
    }

    void queue_reply(const Bytes &command, const Bytes &reply)
    {
        const int index = static_cast<int>(replies.size());
        const int to = static_cast<int>(wire.size()) - 1;
        const bool faulted = fault_.kind != F_NONE && fault_.kind != F_UNWRITTEN
                             && (index == fault_.reply || (fault_.kind == F_SILENT && index > fault_.reply));
        const FaultKind kind = faulted ? fault_.kind : F_NONE;
        const std::uint32_t late = clock_.t + budget_of(command) + 200;
        const size_t at = static_cast<size_t>(fault_.at) < reply.size() ? fault_.at : reply.size();
        replies.push_back({command, reply, kind == F_NONE, written.size() - 1, false, 0});
        const size_t before = incoming_.size();
        switch (kind) {
        case F_NONE:
            push(clock_.t + 2, reply, 0, reply.size(), to);
            break;
        case F_DROP:
        case F_SILENT:
            break;
        case F_LATE:
            push(late, reply, 0, reply.size(), to);
            break;
        case F_SLOW:
            push(clock_.t + SLOW_MS, reply, 0, reply.size(), to);
            break;
        case F_CUT:
            push(clock_.t + 2, reply, 0, at, to);
            break;
        case F_CUT_LATE:
            push(clock_.t + 2, reply, 0, at, to);
            push(late, reply, at, reply.size(), to);
            break;
        case F_LONGER: {
            Bytes longer = reply;
            longer.push_back(0x37);
            push(clock_.t + 2, longer, 0, longer.size(), to);
            break;
        }
        case F_NOISE: {
            Bytes noisy = reply;
            noisy.insert(noisy.begin(), 0x3F);
            push(clock_.t + 2, noisy, 0, noisy.size(), to);
            break;
        }
        case F_UNWRITTEN:
        case F_KINDS:
            break;
        }
        if (incoming_.size() > before) {
            replies.back().heard = true;
            replies.back().first_due = incoming_[before].due;
        }
    }

    Printer &printer_;
    VirtualClock &clock_;
    bool usb_;
    Fault fault_;
    bool commit_fails_;
    std::deque<Due> incoming_;
};

// Which settings a fill told as read, and everything it told.
struct FillRecord {
    bool told_read[SETTING_COUNT];
    std::vector<FillTell> told;
};

// The user and the pages of a case: the progress told and when, the
// firmware questions answered, and what a fill told.
class Answers : public SessionView {
public:
    explicit Answers(bool go_on, const VirtualClock *clock = nullptr) : go_on_(go_on), clock_(clock) {}
    int asked = 0;
    std::vector<Told> progress_told;
    FillRecord fill = {};
    // The phase each setting was told last.
    FillPhase last[SETTING_COUNT] = {};
    void progress(int percent) override { progress_told.push_back({percent, clock_ != nullptr ? clock_->t : 0}); }
    bool go_on_with_old_firmware() override
    {
        ++asked;
        return go_on_;
    }
    void told_fill(SettingId setting, FillPhase phase)
    {
        if (phase == FILL_READ)
            fill.told_read[setting] = true;
        fill.told.push_back({setting, phase});
        last[setting] = phase;
    }
    void told(SettingId setting, FillPhase phase, const SettingValue &) override { told_fill(setting, phase); }

private:
    bool go_on_;
    const VirtualClock *clock_;
};

// The failures of a change, and of the reset, by the step that ends it.
const StepIds CHANGE_FAILURES = {FAILURE_STATUS, FAILURE_MODEL, FAILURE_SET, FAILURE_READBACK, FAILURE_REFUSED,
                                 FAILURE_NONE};
const StepIds RESET_FAILURES = {FAILURE_STATUS, FAILURE_MODEL, FAILURE_SET, FAILURE_SET, FAILURE_REFUSED,
                                FAILURE_UNANSWERED};
const std::uint32_t MODEL = 0x0318;

// The factory values of the model, as the pages show them: the byte tables'
// decodings written out.
struct Truth {
    std::uint32_t number[SETTING_COUNT];
    const char *text[SETTING_COUNT];
};
const Truth FACTORY = {{60, 1, 30, 6, 1, 0, 1, 1, 0},
                       {nullptr, nullptr, nullptr, nullptr, nullptr, "VX318-0A1B", nullptr, nullptr,
                        "00:1B:2C:3D:4E:5F"}};

// The changes, with the value each sends and the model's item key.
struct ChangeCase {
    const char *name;
    SettingId setting;
    std::uint32_t pending;
    const char *pending_text;
    const char *key;
    int fill_step;  // the setting whose value the change stores
};

const ChangeCase CHANGES[] = {
    {"poweroff", SETTING_POWEROFF, 45, nullptr, "poweroff", SETTING_POWEROFF},
    {"cmdsys", SETTING_CMDSYS, 3, nullptr, "cmdsys", SETTING_CMDSYS},
    {"autosleep", SETTING_AUTOSLEEP, 12, nullptr, "autosleep", SETTING_AUTOSLEEP},
    {"autosleep_off", SETTING_AUTOSLEEP_OFF, 18, nullptr, "autosleep_off", SETTING_AUTOSLEEP_OFF},
    {"powersave", SETTING_POWERSAVE, 2, nullptr, "shared", SETTING_POWERSAVE},
    {"devname", SETTING_DEVNAME, 0, "Front Desk 1", "devname", SETTING_DEVNAME},
    {"pin state", SETTING_PIN, 1, "Ab12cd", "pinstate", SETTING_PIN},
    {"pin code", SETTING_PIN, 0, "Ab12cd", "pincode", SETTING_PIN},
    {"find", SETTING_DEVICEFIND, 0, nullptr, "shared", SETTING_DEVICEFIND},
};

// The change's request as a front end makes it: a name in text, a PIN code
// beside the state 0 that sends it.
void fill_request(const ChangeCase &cc, ChangeRequest &request)
{
    request.number = cc.pending;
    if (cc.setting == SETTING_DEVNAME)
        set_request_text(request.text, cc.pending_text);
    if (cc.setting == SETTING_PIN && cc.pending_text != nullptr)
        set_request_text(request.pin_code, cc.pending_text);
}

const ItemRead &read_of(const ChangeCase &cc)
{
    return setting_row(cc.setting).read;
}

// Printer-side faults that hold for the whole operation.
enum ModelFault {
    M_NONE,
    M_OTHER_MODEL,
    M_OLD_FIRMWARE,       // the user says go on
    M_OLD_FIRMWARE_NO,    // the user says no
    M_BAD_VERSION,
    M_GATE_SHUT,
    M_READBACK_BYTE,      // the read-back differs in a byte
    M_READBACK_LONGER,    // or in length
    M_READBACK_SHORTER,
    M_SET_IGNORED,        // the printer keeps its value
    M_COMMIT_FAILS,
    M_ECHO_SET,           // echoes a set command's value byte and keeps its own
    M_FLAG_DROPPED,       // stores the shared byte without its discoverability flag
    M_KINDS
};

const char *const MODEL_FAULT_NAMES[M_KINDS] = {"none", "other model", "old firmware", "old firmware, no",
                                                "bad version", "gate shut", "read-back byte", "read-back longer",
                                                "read-back shorter", "set ignored", "commit fails", "echo of the set",
                                                "flag dropped"};

struct Case {
    std::string op;
    bool usb;
    ModelFault model;
    Fault fault;
    std::string name() const
    {
        char text[160];
        std::snprintf(text, sizeof text, "%s on %s, %s, %s at %s %d (cut %d)", op.c_str(), usb ? "USB" : "serial",
                      MODEL_FAULT_NAMES[model], FAULT_NAMES[fault.kind], fault.kind == F_UNWRITTEN ? "command" : "reply",
                      fault.reply, fault.at);
        return text;
    }
};

// The platform of a case: the model's port is the serial device, which
// opens at once, and the port library's line, which lasts the whole case.
class BenchPlatform : public PrinterPlatform {
public:
    BenchPlatform(ModelPort &port, Line &line, VirtualClock &clock) : port_(port), line_(line), clock_(clock) {}
    int opened = 0, closed = 0;
    // The step at which the device's set-up fails, and whether its line
    // settings can be written again.
    Failure open_fails = FAILURE_NONE;
    bool refreshes = true;
    Failure open_serial(SessionView *, const OpenProgress &) override
    {
        if (open_fails != FAILURE_NONE)
            return open_fails;
        ++opened;
        return FAILURE_NONE;
    }
    bool refresh_serial_line() override { return refreshes; }
    LinkTransport &serial_transport() override { return port_; }
    void close_serial() override { ++closed; }
    Line &library_line() override { return line_; }
    Clock &clock() override { return clock_; }
    std::uint32_t last_error() override { return 0; }

private:
    ModelPort &port_;
    Line &line_;
    VirtualClock &clock_;
};

// One run: the model, the port, the line and the platform of one case.
struct Bench {
    Printer printer;
    VirtualClock clock;
    ModelPort port;
    Line line;
    BenchPlatform platform;
    Target target;
    std::uint32_t start;

    Bench(const Case &c)
        : port(printer, clock, c.usb, c.fault, c.model == M_COMMIT_FAILS), line(line_on(port, clock)),
          platform(port, line, clock), target{c.usb ? TARGET_USB : TARGET_SERIAL, MODEL}, start(clock.t)
    {
        if (c.model == M_OTHER_MODEL)
            printer.settings.model = 0x0418;
        if (c.model == M_OLD_FIRMWARE || c.model == M_OLD_FIRMWARE_NO)
            printer.settings.version = "101";
        if (c.model == M_BAD_VERSION)
            printer.settings.version = "1x5";
        if (c.model == M_GATE_SHUT)
            printer.settings.gate = 0;
    }

    std::uint32_t elapsed() const { return clock.t - start; }
};

std::vector<std::string> failures;
long cases_run = 0;

void check(bool holds, const Case &c, const char *property)
{
    if (!holds && failures.size() < 40)
        failures.push_back(c.name() + ": " + property);
}

// Without any fault, every operation does its work.
bool faultless(const Case &c)
{
    return c.model == M_NONE && c.fault.kind == F_NONE;
}

// The value a read gave against the model's truth.
bool value_is_true(int step, std::uint32_t number, const char *text)
{
    if (FACTORY.text[step] != nullptr)
        return std::strcmp(text, FACTORY.text[step]) == 0;
    return number == FACTORY.number[step];
}

// What a faultless run asked of the printer: the length of each reply and
// the number of commands, so that every one can be faulted in turn.
struct Shape {
    std::vector<int> replies;
    int writes;
};

Shape shape_of(const ModelPort &port)
{
    Shape shape = {{}, static_cast<int>(port.written.size())};
    for (const ReplyNote &r : port.replies)
        shape.replies.push_back(static_cast<int>(r.reply.size()));
    return shape;
}


bool all_zero(const unsigned char *bytes, size_t len)
{
    return std::all_of(bytes, bytes + len, [](unsigned char b) { return b == 0; });
}

bool pin_wiped(const PinBuffers &pin)
{
    return all_zero(pin.command, sizeof pin.command) && all_zero(pin.arriving, sizeof pin.arriving)
           && all_zero(pin.reply, sizeof pin.reply);
}

bool begins_with(const Bytes &command, const Bytes &head)
{
    return command.size() >= head.size() && std::equal(head.begin(), head.end(), command.begin());
}

// Whether the last command written is one of these (by its first bytes).
bool last_is_one_of(const ModelPort &port, const std::vector<Bytes> &heads)
{
    if (port.written.empty())
        return false;
    for (const Bytes &head : heads) {
        if (begins_with(port.written.back(), head))
            return true;
    }
    return false;
}

// The command whose exchange a fault fails, -1 for none: a stray byte
// before a status block is no failure (the block is found after it), nor is
// a mode switch that is not taken (its result counts for nothing).
// The first status request through the port library that nothing came for
// within a status budget of its writing, or -1: the printer went there.
int first_unanswered_status(const ModelPort &port)
{
    for (size_t w = 0; w < port.written.size(); ++w) {
        if (port.written[w] != W_STATUS)
            continue;
        const auto reply = std::find_if(port.replies.begin(), port.replies.end(),
                                        [w](const ReplyNote &r) { return r.write == w; });
        if (reply == port.replies.end() || !reply->heard
            || reply->first_due - port.wire[w].sent_at > USB_STATUS_BUDGET_MS)
            return static_cast<int>(w);
    }
    return -1;
}

// Where the whole-device read of a case begins on the wire: a fill's at
// once, the re-read after a USB reset's commit; -1 for none.
long fill_start(const Case &c, const ModelPort &port)
{
    if (c.op == "fill")
        return 0;
    const auto commit = std::find(port.written.begin(), port.written.end(), W_COMMIT);
    return c.op == "reset" && commit != port.written.end() ? commit - port.written.begin() + 1 : -1;
}

// How long the operation of a case gives the printer to answer the write w:
// the command system asks its status request for a shorter time.
std::uint32_t program_budget(const Case &c, const ModelPort &port, size_t w)
{
    const Bytes &command = port.written[w];
    if (c.usb && command == W_STATUS) {
        const bool cmdsys_op = c.op == "read " + std::to_string(SETTING_CMDSYS) || c.op == "change cmdsys";
        const long start = fill_start(c, port);
        const bool cmdsys_step = start >= 0 && static_cast<long>(w) >= start
                                 && std::count(port.written.begin() + start, port.written.begin() + static_cast<long>(w),
                                               W_STATUS)
                                        == SETTING_CMDSYS;
        if (cmdsys_op || cmdsys_step)
            return CMDSYS_STATUS_BUDGET_MS;
    }
    return port.budget_of(command);
}

int failing_write(const Case &c, const ModelPort &port)
{
    int failing = -1;
    const auto earlier = [&failing](int write) {
        if (failing < 0 || write < failing)
            failing = write;
    };
    const Fault &f = c.fault;
    if (f.kind == F_UNWRITTEN && f.reply < static_cast<int>(port.written.size()) && port.written[f.reply] != W_MODE)
        earlier(f.reply);
    if (f.kind != F_NONE && f.kind != F_UNWRITTEN && f.reply < static_cast<int>(port.replies.size())
        && !(f.kind == F_NOISE && port.replies[f.reply].command == W_STATUS)
        && !(f.kind == F_SLOW && program_budget(c, port, port.replies[f.reply].write) >= SLOW_MS))
        earlier(static_cast<int>(port.replies[f.reply].write));
    if (c.model == M_OTHER_MODEL) {
        for (const ReplyNote &r : port.replies) {
            if (r.command == W_STATUS) {
                earlier(static_cast<int>(r.write));
                break;
            }
        }
    }
    return failing;
}

// The facts of a case that its documented steps depend on, and what it
// did, for the rules of matrix_properties.
CaseRecord record_of(const Case &c, RunKind kind, const Bench &b)
{
    CaseRecord r = {};
    r.kind = kind;
    r.usb = c.usb;
    r.printer.other_model = c.model == M_OTHER_MODEL;
    r.printer.old_firmware = c.model == M_OLD_FIRMWARE || c.model == M_OLD_FIRMWARE_NO || c.model == M_BAD_VERSION;
    r.printer.goes_on = c.model != M_OLD_FIRMWARE_NO;
    r.printer.gate_shut = c.model == M_GATE_SHUT;
    r.failing = failing_write(Case{c.op, c.usb, M_NONE, c.fault}, b.port);
    r.unanswered_status = c.usb ? first_unanswered_status(b.port) : -1;
    const FaultKind k = c.fault.kind;
    r.reply_kept_back = r.failing >= 0
                        && (k == F_DROP || k == F_LATE || k == F_CUT || k == F_CUT_LATE || k == F_SILENT || k == F_SLOW);
    r.written = b.port.wire;
    r.start = b.start;
    r.end = b.clock.t;
    return r;
}

void check_rules(const Case &c, const CaseRecord &r)
{
    for (const std::string &rule : broken_rules(r))
        check(false, c, rule.c_str());
}

Shape run_read(const Case &c, int step)
{
    Bench b(c);
    const ReadResult read = read_setting(b.platform, b.target, static_cast<SettingId>(step));
    const bool ok = read.value.known;
    check(ok || !faultless(c), c, "a read without faults failed");
    check(ok == (read.result.outcome == OUTCOME_DONE), c, "a read's value and outcome disagree");
    if (ok)
        check(value_is_true(step, read.value.number, read.value.text), c, "a read gave a value the printer does not hold");
    else
        check(read.value.number == 0 && read.value.text[0] == '\0' && read.result.failure != FAILURE_NONE, c,
              "a failed read gave a value or no failure");
    check(b.platform.opened == b.platform.closed && b.platform.opened == (c.usb ? 0 : 1), c,
          "a read left its serial connection open, or opened one through the port library");
    const int failing = failing_write(c, b.port);
    if (!ok && failing >= 0)
        check(static_cast<int>(b.port.written.size()) == failing + 1, c,
              "a read sent more after the exchange that failed it");
    check(b.elapsed() <= 2000 + 500 + 500 + RESYNC_MAX_MS + 1000, c, "a read outlasted its budgets");
    check(!b.port.commit_sent, c, "a read sent a commit");
    CaseRecord r = record_of(c, RUN_READ, b);
    r.read_step = step;
    check_rules(c, r);
    return shape_of(b.port);
}

Shape run_fill(const Case &c)
{
    Bench b(c);
    Answers answers(true);
    const FillResult values = read_every_setting(b.platform, b.target, answers);
    const FillRecord &record = answers.fill;
    int told_read = 0;
    for (int step = 0; step < SETTING_COUNT; ++step) {
        check(record.told_read[step] || !faultless(c), c, "a fill without faults left a setting unread");
        check(record.told_read[step] == values.values[step].known, c, "the fill told another value than it gave");
        told_read += record.told_read[step];
        if (record.told_read[step])
            check(value_is_true(step, values.values[step].number, values.values[step].text), c,
                  "the fill showed a value the printer does not hold");
    }
    check(told_read == values.settings_read, c, "the fill counted another number of settings than it read");
    check(answers.asked == 0 && answers.progress_told.empty(), c, "the fill asked or told progress");
    check(b.elapsed() <= 9 * (2000 + 1000 + RESYNC_MAX_MS), c, "the fill outlasted its budgets");
    check(!b.port.commit_sent, c, "the fill sent a commit");
    for (const Bytes &command : b.port.written)
        check(command == W_STATUS || command == W_MODE || (command.size() >= 3 && (command[2] & 0x80) != 0)
                  || begins_with(command, {0x55, 0x0B, 0x04}),
              c, "the fill sent something else than a read");
    const int gone = c.usb ? first_unanswered_status(b.port) : -1;
    if (gone >= 0) {
        check(static_cast<int>(b.port.written.size()) == gone + 1, c, "the fill asked more of a printer that had gone");
        check(b.clock.t - b.port.wire[gone].sent_at <= USB_STATUS_BUDGET_MS, c,
              "the fill went on past a status budget after the printer had gone");
    }
    // A printer that answers, late or short as it may, is asked every
    // setting once its first read went through.
    if (c.usb && gone < 0 && record.told_read[SETTING_POWEROFF])
        check(std::count(b.port.written.begin(), b.port.written.end(), W_STATUS) == SETTING_COUNT, c,
              "the fill gave up on a printer that answers");
    CaseRecord r = record_of(c, RUN_FILL, b);
    r.told = record.told;
    check_rules(c, r);
    return shape_of(b.port);
}

// The bytes the model holds for a change's item after it, as the change's
// own decode reads them.
bool model_holds(Printer &p, const ChangeCase &cc, int shared_sent)
{
    const Settings &s = p.settings;
    switch (cc.fill_step) {
    case SETTING_POWEROFF:
        return s.poweroff == cc.pending;
    case SETTING_CMDSYS:
        return s.cmdsys == cc.pending;
    case SETTING_AUTOSLEEP:
        return s.autosleep == cc.pending;
    case SETTING_AUTOSLEEP_OFF:
        return s.autosleep_off == cc.pending;
    // The other half of the shared byte stays as the printer said it was:
    // the byte is the one sent.
    case SETTING_POWERSAVE:
        return decode_byte(DECODE_POWERSAVE, s.shared) == cc.pending && static_cast<int>(s.shared) == shared_sent;
    case SETTING_DEVICEFIND:
        return decode_byte(DECODE_FIND, s.shared) == cc.pending && static_cast<int>(s.shared) == shared_sent;
    case SETTING_DEVNAME:
        return s.devname == cc.pending_text;
    case SETTING_PIN:
        return s.pinstate == cc.pending && (cc.pending != 0 || s.pincode == cc.pending_text);
    }
    return false;
}


// Whether the last read-back before the commit came whole and on time and
// said exactly what was sent (the whole shared byte, not only the half that
// changes): for a PIN code, the code's own read-back too.
bool read_back_matched(const ModelPort &port, const ChangeCase &cc, int shared_sent)
{
    const bool shared = cc.fill_step == SETTING_POWERSAVE || cc.fill_step == SETTING_DEVICEFIND;
    unsigned char command[COMMAND_MAX];
    const Item item = read_of(cc).item;
    const Bytes state_read(command, command + build_read(item, command));
    const bool code = item == ITEM_PIN_STATE && cc.pending == 0;
    const Bytes code_read(command, command + build_read(ITEM_PINCODE, command));
    bool state_seen = false, code_seen = !code;
    for (size_t i = port.replies_before_commit; i-- > 0;) {
        const ReplyNote &r = port.replies[i];
        if (!state_seen && r.command == state_read) {
            if (!r.intact)
                return false;
            if (cc.pending_text != nullptr && item == ITEM_DEVNAME) {
                const std::string text = cc.pending_text;
                if (r.reply != (Bytes{static_cast<unsigned char>(text.size())} + Bytes(text.begin(), text.end())))
                    return false;
            } else if (r.reply.size() != 1 || decode_byte(read_of(cc).decode, r.reply[0]) != cc.pending
                       || (shared && r.reply[0] != shared_sent)) {
                return false;
            }
            state_seen = true;
        }
        if (!code_seen && r.command == code_read) {
            const std::string text = cc.pending_text;
            if (!r.intact || r.reply != (Bytes{static_cast<unsigned char>(text.size())} + Bytes(text.begin(), text.end())))
                return false;
            code_seen = true;
        }
    }
    return state_seen && code_seen;
}

// The set and read commands of a change's item, without the value.
struct ItemWire {
    Bytes set;
    Bytes read;
};

ItemWire wire_of(const ChangeCase &cc)
{
    switch (cc.fill_step) {
    case SETTING_POWEROFF:
        return {{0x55, 0x0B, 0x03, 0x0D}, {0x55, 0x0B, 0x04, 0x0D}};
    case SETTING_CMDSYS:
        return {{0x55, 0x0B, 0x03, 0x0B}, {0x55, 0x0B, 0x04, 0x0B}};
    case SETTING_AUTOSLEEP:
        return {{0x55, 0x0D, 0x06}, {0x55, 0x0D, 0x86}};
    case SETTING_AUTOSLEEP_OFF:
        return {{0x55, 0x0D, 0x07}, {0x55, 0x0D, 0x87}};
    case SETTING_POWERSAVE:
    case SETTING_DEVICEFIND:
        return {{0x55, 0x0D, 0x08}, {0x55, 0x0D, 0x88}};
    case SETTING_DEVNAME:
        return {{0x55, 0x0D, 0x00}, {0x55, 0x0D, 0x80}};
    }
    return {{0x55, 0x0D, 0x09}, {0x55, 0x0D, 0x89}};
}

// After an outcome, the last command written belongs to the step that the
// outcome names: nothing is sent after a failure or a stop but what the
// protocol prescribes (the firmware refusal's AUTOSLEEP read), and a
// success ends with its commit or, without one, its read-back.
std::vector<Bytes> last_commands(const OperationResult &r, const ChangeCase *cc, bool commits)
{
    if (r.outcome == OUTCOME_STOPPED)
        return r.failure == FAILURE_DECLINED ? std::vector<Bytes>{W_VERSION}
                                             : std::vector<Bytes>{W_READ_AUTOSLEEP, W_STATUS, W_GATE};
    if (cc == nullptr) {
        if (r.outcome != OUTCOME_FAILED)
            return {W_COMMIT};
        if (r.failure == FAILURE_UNANSWERED)
            return {W_COMMIT};
        return r.failure == FAILURE_SET ? std::vector<Bytes>{W_RESET, W_COMMIT} : std::vector<Bytes>{W_STATUS};
    }
    const ItemWire wire = wire_of(*cc);
    const bool pin = cc->fill_step == SETTING_PIN;
    if (r.outcome != OUTCOME_FAILED)
        return {commits ? W_COMMIT : wire.read};
    std::vector<Bytes> heads;
    if (r.failure == FAILURE_STATUS) {
        heads = {W_STATUS};
        if (cc->fill_step == SETTING_POWERSAVE || cc->fill_step == SETTING_DEVICEFIND)
            heads.push_back(W_READ_SHARED);
    } else if (r.failure == FAILURE_MODEL) {
        heads = {W_STATUS};
    } else if (r.failure == FAILURE_SET) {
        heads = {wire.set};
        if (pin)
            heads.push_back(W_SET_PIN_CODE);
    } else if (r.failure == FAILURE_READBACK) {
        heads = {W_STATUS, wire.read, W_COMMIT};
        if (pin)
            heads.push_back(W_READ_PIN_CODE);
    } else if (r.failure == FAILURE_MISMATCH) {
        heads = {wire.read};
        if (pin)
            heads.push_back(W_READ_PIN_CODE);
    }
    return heads;
}

void apply_readback_fault(Printer &p, const ChangeCase &cc, ModelFault m)
{
    Bytes right;
    if (read_of(cc).item == ITEM_DEVNAME || std::string(cc.key) == "pincode") {
        const std::string text = cc.pending_text;
        right.push_back(static_cast<unsigned char>(text.size()));
        right.insert(right.end(), text.begin(), text.end());
    } else {
        const std::uint32_t byte = cc.fill_step == SETTING_POWERSAVE ? 3 + cc.pending
                                   : cc.fill_step == SETTING_DEVICEFIND    ? 3 * cc.pending + 2
                                                                  : cc.pending;
        right.push_back(static_cast<unsigned char>(byte));
    }
    Bytes wrong = right;
    if (m == M_READBACK_BYTE) {
        wrong.back() ^= 0x20;
        if (wrong.size() == 1 && cc.fill_step == SETTING_PIN)
            wrong.back() = cc.pending == 0 ? 1 : 0;
    } else if (m == M_READBACK_LONGER) {
        if (wrong.size() == 1)
            wrong.back() += 1;
        else {
            wrong.push_back('x');
            wrong[0] += 1;
        }
    } else {
        if (wrong.size() == 1)
            wrong.back() -= 1;
        else {
            wrong.pop_back();
            wrong[0] -= 1;
        }
    }
    if (cc.fill_step == SETTING_PIN && wrong.size() == 1 && wrong[0] != 0 && cc.pending != 0)
        wrong[0] = 0;
    p.faults.readback[cc.key] = wrong;
}

// The shared byte a change of one of its halves starts from: the two halves
// differ, and differ from what the change sends, so that a change that
// disturbs the half it keeps shows. Power save 0 with the flag set for a
// power save change to 2; power save 2 with the flag set for a change of
// the flag to 0.
const std::uint8_t SHARED_BEFORE_POWERSAVE = 3, SHARED_BEFORE_FIND = 5;

// The half of the shared byte that a change of the other keeps.
std::uint32_t kept_half(const ChangeCase &cc, std::uint8_t shared)
{
    return decode_byte(cc.fill_step == SETTING_DEVICEFIND ? DECODE_POWERSAVE : DECODE_FIND, shared);
}

Shape run_change_case(const Case &c, const ChangeCase &cc)
{
    Bench b(c);
    const bool shared = cc.fill_step == SETTING_POWERSAVE || cc.fill_step == SETTING_DEVICEFIND;
    if (shared)
        b.printer.settings.shared = cc.fill_step == SETTING_DEVICEFIND ? SHARED_BEFORE_FIND : SHARED_BEFORE_POWERSAVE;
    const std::uint8_t shared_before = b.printer.settings.shared;
    if (c.model == M_READBACK_BYTE || c.model == M_READBACK_LONGER || c.model == M_READBACK_SHORTER)
        apply_readback_fault(b.printer, cc, c.model);
    b.port.echo_sets = c.model == M_ECHO_SET;
    b.port.drops_flag = c.model == M_FLAG_DROPPED;
    if (c.model == M_SET_IGNORED || c.model == M_ECHO_SET) {
        b.printer.faults.ignore_set[cc.key] = true;
        if (std::string(cc.key) == "pincode")
            b.printer.faults.ignore_set["pincode"] = true;
    }
    Answers answers(c.model != M_OLD_FIRMWARE_NO, &b.clock);
    ChangeRequest request(cc.setting);
    fill_request(cc, request);
    ChangeRun run = {nullptr, &b.clock, &answers, &request, {}, {}};
    const OperationResult r = change_on_target(b.platform, b.target, run);
    const ChangeLearned &values = run.learned;
    check(pin_wiped(run.pin), c, "the PIN code left in a buffer of the run");
    check(b.platform.opened == b.platform.closed && b.platform.opened == (c.usb ? 0 : 1), c,
          "a change left its serial connection open, or opened one through the port library");

    const bool done = r.outcome == OUTCOME_DONE || r.outcome == OUTCOME_DONE_SERIAL;
    // The value byte of the last item 0x08 set command, -1 for none.
    int shared_sent = -1;
    for (const Bytes &command : b.port.written) {
        if (command.size() == 4 && begins_with(command, {0x55, 0x0D, 0x08}))
            shared_sent = command[3];
    }
    check(done || !faultless(c), c, "a change without faults did not go through");
    check(r.outcome == OUTCOME_FAILED || r.outcome == OUTCOME_STOPPED || done, c, "an outcome that is none");
    check(done || r.failure != FAILURE_NONE, c, "a failure or a stop without its step");
    check(!done || r.failure == FAILURE_NONE, c, "a success with a failure's step");
    check(r.outcome != OUTCOME_STOPPED || r.failure == FAILURE_REFUSED || r.failure == FAILURE_DECLINED, c,
          "a stop that neither the firmware nor the user made");
    // After a set command went out, a failure may have left its value in
    // the printer uncommitted, and says so; before it, or on success, not.
    const bool set_went = std::any_of(b.port.written.begin(), b.port.written.end(), is_set);
    check(r.unsaved == (r.outcome == OUTCOME_FAILED && set_went), c,
          r.unsaved ? "may be unsaved said of a change that sent no set or went through"
                    : "a failure after its set command not said to be maybe unsaved");
    const bool commits = item_spec(read_of(cc).item).commit;
    if (done) {
        check(model_holds(b.printer, cc, shared_sent), c, "success reported for a value the printer does not hold");
        check(!commits || b.printer.commits == 1, c, "success reported without the commit");
    }
    // (A printer whose read-back is faulted answers every read of the byte
    // with it, the read of the kept half included.)
    if (shared && (b.printer.commits > 0 || done) && b.printer.faults.readback.empty())
        check(kept_half(cc, b.printer.settings.shared) == kept_half(cc, shared_before), c,
              "a change of one half of the shared byte changed the other");
    if (!done)
        check(b.printer.commits == 0, c, "a commit after a failure or a stop");
    if (b.printer.commits > 0) {
        check(model_holds(b.printer, cc, shared_sent), c, "a commit for a value the printer does not hold");
        check(read_back_matched(b.port, cc, shared_sent), c, "a commit after a read-back that did not come back exactly");
    }
    if (values.current.known && cc.setting == SETTING_DEVNAME)
        check(std::strcmp(values.current.text, cc.pending_text) == 0, c, "a name learned that is not the one sent");
    else if (values.current.known)
        check(values.current.number == cc.pending, c, "a current value learned that is not the one sent");
    check(last_is_one_of(b.port, last_commands(r, &cc, commits)), c,
          "a command after the step the outcome names");
    if (values.autosleep.known) {
        // What the printer answers for AUTOSLEEP, a read-back fault included.
        const auto answer = b.printer.faults.readback.find("autosleep");
        const std::uint32_t held = answer != b.printer.faults.readback.end() ? answer->second[0] : 30;
        check(values.autosleep.number == held, c, "an AUTOSLEEP value the printer does not hold");
    }
    check(b.elapsed() <= 20000 + 4 * RESYNC_MAX_MS, c, "a change outlasted its budgets");
    CaseRecord record = record_of(c, RUN_CHANGE, b);
    record.change = cc.name;
    record.ids = CHANGE_FAILURES;
    record.progress = answers.progress_told;
    record.ran = true;
    record.outcome = r;
    check_rules(c, record);
    return shape_of(b.port);
}

Shape run_reset_case(const Case &c)
{
    Bench b(c);
    b.printer.settings.poweroff = 45;
    Answers answers(c.model != M_OLD_FIRMWARE_NO, &b.clock);
    const ResetResult reset = reset_to_factory(b.platform, b.target, answers);
    OperationResult r = reset.result;
    FillResult reread = reset.reread;
    const FillRecord &record = answers.fill;
    check(!r.unsaved, c, "a reset said to leave a value unsaved");
    check(b.platform.opened == b.platform.closed && b.platform.opened == (c.usb ? 0 : 1), c,
          "a reset left its serial connection open, or opened one through the port library");
    check(last_is_one_of(b.port, last_commands(r, nullptr, true)), c, "a command after the step the outcome names");
    // Over USB every setting is read again once the reset is done, as the
    // window and the console do, on the same line.
    const bool reread_after = c.usb && r.outcome == OUTCOME_DONE;
    if (reread_after) {
        reread = read_every_setting(b.platform, b.target, answers);
        r = reset_after_reread(r, reread.settings_read);
    }
    const bool done = r.outcome == OUTCOME_DONE || r.outcome == OUTCOME_DONE_SERIAL;
    check(done || !faultless(c), c, "a reset without faults did not go through");
    check(r.outcome != OUTCOME_FAILED || r.failure != FAILURE_NONE, c, "a failed reset without its step");
    // Its commands bring no reply: only what the printer answered after
    // them shows that it was there to take them.
    const bool answered_after = std::any_of(record.told_read, record.told_read + SETTING_COUNT, [](bool b) { return b; });
    check(answered_after || !done, c, "a reset reported done that the printer answered nothing after");
    check(r.failure != FAILURE_UNANSWERED || !answered_after, c, "a reset the printer answered after said to be unanswered");
    if (done) {
        check(b.printer.resets == 1 && b.printer.commits == 1, c, "a reset reported done that was not committed");
    } else if (r.failure != FAILURE_UNANSWERED) {
        check(b.printer.commits == 0, c, "a commit after a failed or stopped reset");
    }
    if (done) {
        for (int step = 0; step < SETTING_COUNT; ++step) {
            if (record.told_read[step])
                check(value_is_true(step, reread.values[step].number, reread.values[step].text), c,
                      "the re-read showed a value the printer does not hold");
        }
    }
    // The re-read after a USB reset ends with its last read, or with the
    // status request that the printer no longer answered.
    const std::vector<Bytes> reread_last = {W_READ_ADDRESS, W_STATUS};
    check(last_is_one_of(b.port, reread_after ? reread_last : last_commands(r, nullptr, true)), c,
          "a command after the step the outcome names");
    check(b.elapsed() <= 20000 + 9 * (1000 + RESYNC_MAX_MS) + (c.usb ? 9 * (2000 + 1000 + RESYNC_MAX_MS) : 0), c,
          "a reset and its re-read outlasted their budgets");
    CaseRecord rules = record_of(c, RUN_RESET, b);
    rules.ids = RESET_FAILURES;
    rules.progress = answers.progress_told;
    rules.told = record.told;
    rules.ran = true;
    rules.outcome = r;
    check_rules(c, rules);
    return shape_of(b.port);
}

std::vector<Fault> faults_for(const Shape &shape)
{
    const std::vector<int> &lengths = shape.replies;
    std::vector<Fault> out;
    for (int k = 0; k < shape.writes; ++k)
        out.push_back({F_UNWRITTEN, k, 0});
    for (int k = 0; k < static_cast<int>(lengths.size()); ++k) {
        for (FaultKind kind : {F_DROP, F_LATE, F_SLOW, F_LONGER, F_NOISE, F_SILENT})
            out.push_back({kind, k, 0});
        for (int at = 1; at < lengths[k]; ++at) {
            out.push_back({F_CUT, k, at});
            out.push_back({F_CUT_LATE, k, at});
        }
    }
    return out;
}

// Runs one case, checks its properties and gives the shape of what it
// asked of the printer.
typedef std::function<Shape(const Case &)> Operation;

struct Op {
    std::string name;
    Operation run;
    std::vector<ModelFault> model_faults;
};

const std::vector<ModelFault> READ_FAULTS = {M_NONE, M_OTHER_MODEL};
const std::vector<ModelFault> CHANGE_FAULTS = {M_NONE, M_OTHER_MODEL, M_OLD_FIRMWARE, M_OLD_FIRMWARE_NO, M_BAD_VERSION,
                                               M_GATE_SHUT, M_READBACK_BYTE, M_READBACK_LONGER, M_READBACK_SHORTER,
                                               M_SET_IGNORED, M_COMMIT_FAILS, M_ECHO_SET, M_FLAG_DROPPED};
const std::vector<ModelFault> RESET_FAULTS = {M_NONE, M_OTHER_MODEL, M_OLD_FIRMWARE, M_OLD_FIRMWARE_NO,
                                              M_BAD_VERSION, M_GATE_SHUT, M_COMMIT_FAILS};

std::vector<Op> operations()
{
    std::vector<Op> ops;
    for (int step = 0; step < SETTING_COUNT; ++step)
        ops.push_back({"read " + std::to_string(step), [step](const Case &c) { return run_read(c, step); },
                       READ_FAULTS});
    ops.push_back({"fill", [](const Case &c) { return run_fill(c); }, READ_FAULTS});
    for (const ChangeCase &cc : CHANGES)
        ops.push_back({std::string("change ") + cc.name, [&cc](const Case &c) { return run_change_case(c, cc); },
                       CHANGE_FAULTS});
    ops.push_back({"reset", [](const Case &c) { return run_reset_case(c); }, RESET_FAULTS});
    return ops;
}

// Runs a case, which checks itself; an operation that never ends fails on
// its own.
Shape run_one(const Op &op, const Case &c)
{
    ++cases_run;
    try {
        return op.run(c);
    } catch (const Runaway &) {
        check(false, c, "an operation waited past every budget");
        return Shape{{}, 0};
    }
}

// Every operation on both port kinds, under each of its printer faults
// that keep allows and every fault at every reply.
void run_matrix(bool (*keep)(ModelFault))
{
    failures.clear();
    cases_run = 0;
    for (const Op &op : operations()) {
        for (bool usb : {false, true}) {
            for (ModelFault model : op.model_faults) {
                if (!keep(model))
                    continue;
                const Shape shape = run_one(op, {op.name, usb, model, {F_NONE, 0, 0}});
                for (const Fault &fault : faults_for(shape))
                    run_one(op, Case{op.name, usb, model, fault});
            }
        }
    }
    for (const std::string &f : failures)
        ADD_FAILURE() << f;
}

TEST(FaultMatrix, EveryOperationUnderEveryFaultAtEveryStep)
{
    run_matrix([](ModelFault) { return true; });
    std::printf("fault matrix: %ld cases\n", cases_run);
    EXPECT_GT(cases_run, 1000);
}

// The same rules and bounds with the millisecond counter wrapping during
// the first exchange, later during a wait or a budget, and while a USB
// fill listens past the command system's shorter status budget.
TEST(FaultMatrix, BudgetsHoldAcrossTheTickCountersWrap)
{
    long cases = 0;
    for (std::uint32_t before_wrap : {250u, 1000u, 2600u}) {
        SCOPED_TRACE("the clock starting " + std::to_string(before_wrap) + " ms before the wrap");
        clock_start = 0u - before_wrap;
        run_matrix([](ModelFault m) { return m == M_NONE || m == M_GATE_SHUT; });
        cases += cases_run;
    }
    clock_start = 100000;
    std::printf("fault matrix across the wrap: %ld cases\n", cases);
    EXPECT_GT(cases, 1000);
}


// ---- each failure path once, with its own message ---------------------------

// Where the matrix asks only that a failure has a message, these ask for
// the message itself, and for what the printer got and the user was asked.
struct PathCase {
    const char *what;
    const char *op;          // a change of CHANGES by name, or "reset"
    bool usb;
    ModelFault model;
    Bytes refused;           // a write the port refuses, by its first bytes
    const char *unanswered;  // the item whose reads go unanswered, or ""
    Outcome code;
    Failure failure;
    int asks;                // firmware questions
    int resets;
    int commits;
};

const ChangeCase &change_named(const char *name)
{
    for (const ChangeCase &cc : CHANGES) {
        if (std::strcmp(cc.name, name) == 0)
            return cc;
    }
    ADD_FAILURE() << "no change " << name;
    return CHANGES[0];
}

const Bytes SET_POWEROFF = {0x55, 0x0B, 0x03, 0x0D}, SET_CMDSYS = {0x55, 0x0B, 0x03, 0x0B},
            SET_AUTOSLEEP = {0x55, 0x0D, 0x06}, SET_SLEEP_OFF = {0x55, 0x0D, 0x07},
            SET_SHARED = {0x55, 0x0D, 0x08}, SET_NAME = {0x55, 0x0D, 0x00}, SET_PIN_CODE = {0x55, 0x0D, 0x01},
            SET_PIN_STATE = {0x55, 0x0D, 0x09}, RESET = {0x55, 0x0D, 0x02};

const PathCase PATHS[] = {
    // A set command the port refuses to write: the change's own "cannot be
    // sent" message, nothing read back, no commit.
    {"poweroff set refused", "poweroff", true, M_NONE, SET_POWEROFF, "", OUTCOME_FAILED, FAILURE_SET, 0, 0, 0},
    {"cmdsys set refused", "cmdsys", true, M_NONE, SET_CMDSYS, "", OUTCOME_FAILED, FAILURE_SET, 0, 0, 0},
    {"autosleep set refused", "autosleep", true, M_NONE, SET_AUTOSLEEP, "", OUTCOME_FAILED, FAILURE_SET, 0, 0, 0},
    {"autosleep_off set refused", "autosleep_off", true, M_NONE, SET_SLEEP_OFF, "", OUTCOME_FAILED, FAILURE_SET, 0, 0, 0},
    {"autosleep_off set refused", "autosleep_off", false, M_NONE, SET_SLEEP_OFF, "", OUTCOME_FAILED, FAILURE_SET, 0, 0, 0},
    {"powersave set refused", "powersave", true, M_NONE, SET_SHARED, "", OUTCOME_FAILED, FAILURE_SET, 0, 0, 0},
    {"devname set refused", "devname", true, M_NONE, SET_NAME, "", OUTCOME_FAILED, FAILURE_SET, 0, 0, 0},
    {"pin state set refused", "pin code", true, M_NONE, SET_PIN_STATE, "", OUTCOME_FAILED, FAILURE_SET, 0, 0, 0},
    {"pin code set refused", "pin code", true, M_NONE, SET_PIN_CODE, "", OUTCOME_FAILED, FAILURE_SET, 0, 0, 0},
    {"pin code set refused", "pin code", false, M_NONE, SET_PIN_CODE, "", OUTCOME_FAILED, FAILURE_SET, 0, 0, 0},
    {"find set refused", "find", true, M_NONE, SET_SHARED, "", OUTCOME_FAILED, FAILURE_SET, 0, 0, 0},
    // A read-back that never comes after a set.
    {"autosleep_off read-back unanswered", "autosleep_off", true, M_NONE, {}, "autosleep_off", OUTCOME_FAILED,
     FAILURE_READBACK, 0, 0, 0},
    {"autosleep_off read-back unanswered", "autosleep_off", false, M_NONE, {}, "autosleep_off", OUTCOME_FAILED,
     FAILURE_READBACK, 0, 0, 0},
    {"devname read-back unanswered", "devname", false, M_NONE, {}, "devname", OUTCOME_FAILED, FAILURE_READBACK, 0, 0, 0},
    {"pin code read-back unanswered", "pin code", true, M_NONE, {}, "pincode", OUTCOME_FAILED, FAILURE_READBACK, 0, 0, 0},
    // A commit the port does not take: the read-back's message.
    {"autosleep_off commit not taken", "autosleep_off", true, M_COMMIT_FAILS, {}, "", OUTCOME_FAILED, FAILURE_READBACK, 0, 0,
     0},
    {"autosleep_off commit not taken", "autosleep_off", false, M_COMMIT_FAILS, {}, "", OUTCOME_FAILED, FAILURE_READBACK, 0, 0,
     0},
    {"devname commit not taken", "devname", true, M_COMMIT_FAILS, {}, "", OUTCOME_FAILED, FAILURE_READBACK, 0, 0, 0},
    // Another model answers: its message, and nothing after the status.
    {"change on another model", "autosleep_off", true, M_OTHER_MODEL, {}, "", OUTCOME_FAILED, FAILURE_MODEL, 0, 0, 0},
    {"change on another model", "autosleep_off", false, M_OTHER_MODEL, {}, "", OUTCOME_FAILED, FAILURE_MODEL, 0, 0, 0},
    {"reset on another model", "reset", true, M_OTHER_MODEL, {}, "", OUTCOME_FAILED, FAILURE_MODEL, 0, 0, 0},
    {"reset on another model", "reset", false, M_OTHER_MODEL, {}, "", OUTCOME_FAILED, FAILURE_MODEL, 0, 0, 0},
    // Older firmware: the question through the port library only, and only
    // for the 0x0D group; OK goes on, Cancel stops without a message.
    {"change on old firmware, OK", "autosleep_off", true, M_OLD_FIRMWARE, {}, "", OUTCOME_DONE, FAILURE_NONE, 1, 0, 1},
    {"change on old firmware, Cancel", "autosleep_off", true, M_OLD_FIRMWARE_NO, {}, "", OUTCOME_STOPPED, FAILURE_DECLINED, 1, 0,
     0},
    {"change on old firmware, serial", "autosleep_off", false, M_OLD_FIRMWARE_NO, {}, "", OUTCOME_DONE_SERIAL, FAILURE_NONE, 0,
     0, 1},
    {"poweroff on old firmware", "poweroff", true, M_OLD_FIRMWARE_NO, {}, "", OUTCOME_DONE, FAILURE_NONE, 0, 0, 0},
    {"reset on old firmware, OK", "reset", true, M_OLD_FIRMWARE, {}, "", OUTCOME_DONE, FAILURE_NONE, 1, 1, 1},
    {"reset on old firmware, Cancel", "reset", true, M_OLD_FIRMWARE_NO, {}, "", OUTCOME_STOPPED, FAILURE_DECLINED, 1, 0, 0},
    {"reset on old firmware, serial", "reset", false, M_OLD_FIRMWARE_NO, {}, "", OUTCOME_DONE_SERIAL, FAILURE_NONE, 0, 1, 1},
    // A shut apply gate: each its own warning.
    {"change on a shut gate", "autosleep_off", true, M_GATE_SHUT, {}, "", OUTCOME_STOPPED, FAILURE_REFUSED, 0, 0, 0},
    {"reset on a shut gate", "reset", true, M_GATE_SHUT, {}, "", OUTCOME_STOPPED, FAILURE_REFUSED, 0, 0, 0},
    // The reset's writes.
    {"reset command refused", "reset", true, M_NONE, RESET, "", OUTCOME_FAILED, FAILURE_SET, 0, 0, 0},
    {"reset command refused", "reset", false, M_NONE, RESET, "", OUTCOME_FAILED, FAILURE_SET, 0, 0, 0},
    {"reset commit not taken", "reset", true, M_COMMIT_FAILS, {}, "", OUTCOME_FAILED, FAILURE_SET, 0, 1, 0},
    {"reset commit not taken", "reset", false, M_COMMIT_FAILS, {}, "", OUTCOME_FAILED, FAILURE_SET, 0, 1, 0},
};

TEST(FailurePaths, EachEndsWithItsOwnMessage)
{
    for (const PathCase &p : PATHS) {
        const Case c = {p.op, p.usb, p.model, {F_NONE, 0, 0}};
        SCOPED_TRACE(std::string(p.what) + (p.usb ? " on USB" : " on serial"));
        Bench b(c);
        if (!p.refused.empty())
            b.port.refused.push_back(p.refused);
        if (*p.unanswered)
            b.printer.faults.no_reply[p.unanswered] = true;
        b.printer.settings.autosleep = 45;
        Answers answers(p.model != M_OLD_FIRMWARE_NO);
        OperationResult r;
        SettingValue autosleep = {};
        const bool reset = std::strcmp(p.op, "reset") == 0;
        if (reset) {
            const ResetResult done = reset_to_factory(b.platform, b.target, answers);
            r = done.result;
            autosleep = done.autosleep;
        } else {
            const ChangeCase &cc = change_named(p.op);
            ChangeRequest request(cc.setting);
            fill_request(cc, request);
            const ChangeResult done = send_change(b.platform, b.target, request, answers);
            r = done.result;
            autosleep = done.autosleep;
        }
        EXPECT_EQ(r.outcome, p.code);
        EXPECT_EQ(r.failure, p.failure);
        EXPECT_EQ(answers.asked, p.asks);
        EXPECT_EQ(b.printer.resets, p.resets);
        EXPECT_EQ(b.printer.commits, p.commits);
        if (p.model == M_OTHER_MODEL) {
            EXPECT_EQ(b.port.reached, std::vector<Bytes>{Bytes({0x1B, 0x69, 0x53})});
        }
        if (p.model == M_GATE_SHUT) {
            // The AUTOSLEEP value read again after the refusal.
            EXPECT_TRUE(autosleep.known);
            EXPECT_EQ(autosleep.number, 45u);
        }
        if (reset && !p.usb && p.model == M_COMMIT_FAILS) {
            // The values read after a reset that was not committed may be gone.
            for (int step = 0; step < SETTING_COUNT; ++step)
                EXPECT_EQ(answers.last[step], FILL_UNREAD) << "step " << step;
        }
    }
}


// A serial device that cannot be set up, or whose line settings cannot be
// written again, ends every operation at that step with nothing sent and
// every setting unknown.
TEST(SerialSetUp, AFailedStepEndsTheOperationThereWithNothingSent)
{
    const Failure OPEN_STEPS[] = {FAILURE_OPEN,        FAILURE_READ_LINE,     FAILURE_PARSE_MODE,
                                  FAILURE_WRITE_LINE,  FAILURE_READ_TIMEOUTS, FAILURE_WRITE_TIMEOUTS,
                                  FAILURE_NONE};
    for (Failure step : OPEN_STEPS) {
        // FAILURE_NONE: opened, but its line settings not written again.
        const Failure expected = step == FAILURE_NONE ? FAILURE_STATUS : step;
        SCOPED_TRACE("set-up failing at " + std::to_string(step));
        const Case c = {"set-up", false, M_NONE, {F_NONE, 0, 0}};
        Bench b(c);
        b.platform.open_fails = step;
        b.platform.refreshes = false;
        Answers answers(true);
        const ReadResult read = read_setting(b.platform, b.target, SETTING_CMDSYS);
        EXPECT_EQ(read.result.outcome, OUTCOME_FAILED);
        EXPECT_EQ(read.result.failure, expected);
        EXPECT_FALSE(read.value.known);
        const FillResult fill = read_every_setting(b.platform, b.target, answers);
        EXPECT_EQ(fill.settings_read, 0);
        EXPECT_EQ(std::count(answers.last, answers.last + SETTING_COUNT, FILL_UNREAD), SETTING_COUNT);
        ChangeRequest request(SETTING_AUTOSLEEP);
        request.number = 12;
        const ChangeResult change = send_change(b.platform, b.target, request, answers);
        EXPECT_EQ(change.result.outcome, OUTCOME_FAILED);
        EXPECT_EQ(change.result.failure, expected);
        EXPECT_FALSE(change.result.unsaved);
        const ResetResult reset = reset_to_factory(b.platform, b.target, answers);
        EXPECT_EQ(reset.result.outcome, OUTCOME_FAILED);
        EXPECT_EQ(reset.result.failure, expected);
        EXPECT_TRUE(b.port.written.empty());
        EXPECT_EQ(b.platform.opened, b.platform.closed);
    }
}

// The check a front end makes after a failed read sends the status request
// alone, and says another model answered only when one did: not for the
// model meant, nor for a printer that did not answer.
TEST(ModelCheck, SendsTheStatusRequestAloneAndTellsAnotherModel)
{
    struct Check {
        ModelFault model;
        FaultKind status_reply;
    };
    const Check CHECKS[] = {{M_NONE, F_NONE}, {M_OTHER_MODEL, F_NONE}, {M_NONE, F_DROP}, {M_OTHER_MODEL, F_DROP}};
    for (bool usb : {false, true}) {
        for (const Check &check : CHECKS) {
            const bool other = check.model == M_OTHER_MODEL && check.status_reply == F_NONE;
            SCOPED_TRACE(std::string(usb ? "USB, " : "serial, ") + (check.model == M_OTHER_MODEL ? "another model, " : "")
                         + FAULT_NAMES[check.status_reply]);
            Bench b(Case{"model check", usb, check.model, {check.status_reply, 0, 0}});
            EXPECT_EQ(another_model_answers(b.platform, b.target), other);
            EXPECT_EQ(b.port.written, std::vector<Bytes>{W_STATUS});
            EXPECT_EQ(b.platform.opened, usb ? 0 : 1);
            EXPECT_EQ(b.platform.opened, b.platform.closed);
        }
    }
}

// The address is read only: a change asked for it sends nothing.
TEST(ReadOnly, AChangeOfTheAddressSendsNothing)
{
    for (bool usb : {false, true}) {
        SCOPED_TRACE(usb ? "USB" : "serial");
        Bench b(Case{"address", usb, M_NONE, {F_NONE, 0, 0}});
        Answers answers(true);
        ChangeRequest request(SETTING_ADDRESS);
        const ChangeResult r = send_change(b.platform, b.target, request, answers);
        EXPECT_EQ(r.result.outcome, OUTCOME_FAILED);
        EXPECT_EQ(r.result.failure, FAILURE_SET);
        EXPECT_FALSE(r.result.unsaved);
        EXPECT_TRUE(b.port.written.empty());
        EXPECT_EQ(b.platform.opened, b.platform.closed);
    }
}

// The PIN code travels only through the run's own buffers: its set command
// is wiped before the read-back is asked for, the reply once compared.
TEST(PinCode, PassesThroughTheRunsBuffersAndIsWipedFromThem)
{
    for (bool usb : {false, true}) {
        SCOPED_TRACE(usb ? "USB" : "serial");
        Bench b(Case{"pin code", usb, M_NONE, {F_NONE, 0, 0}});
        Answers answers(true);
        ChangeRequest request(SETTING_PIN);
        fill_request(change_named("pin code"), request);
        ChangeRun run = {nullptr, &b.clock, &answers, &request, {}, {}};
        const OperationResult r = change_on_target(b.platform, b.target, run);
        EXPECT_EQ(r.outcome, usb ? OUTCOME_DONE : OUTCOME_DONE_SERIAL);
        EXPECT_EQ(b.printer.settings.pincode, "Ab12cd");
        EXPECT_EQ(b.port.pin_commands_seen_wiped, 1);
        const auto set = std::find(b.port.written.begin(), b.port.written.end(),
                                   Bytes({0x55, 0x0D, 0x01, 6, 'A', 'b', '1', '2', 'c', 'd'}));
        ASSERT_NE(set, b.port.written.end());
        EXPECT_EQ(b.port.written_from[set - b.port.written.begin()], run.pin.command);
        EXPECT_NE(std::count_if(b.port.read_into.begin(), b.port.read_into.end(),
                                [&](const unsigned char *p) {
                                    return p >= run.pin.arriving && p < run.pin.arriving + sizeof run.pin.arriving;
                                }),
                  0);
        EXPECT_TRUE(pin_wiped(run.pin));
    }
}

}  // namespace
