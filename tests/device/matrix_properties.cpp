#include "matrix_properties.h"

#include <algorithm>
#include <cstdio>

namespace {

// The read command of each setting, in the order of a fill.
const Bytes READS[SETTING_COUNT] = {{0x55, 0x0B, 0x04, 0x0D}, {0x55, 0x0B, 0x04, 0x0B}, {0x55, 0x0D, 0x86},
                                 {0x55, 0x0D, 0x87},       {0x55, 0x0D, 0x88},       {0x55, 0x0D, 0x80},
                                 {0x55, 0x0D, 0x89},       {0x55, 0x0D, 0x88},       W_READ_ADDRESS};

// How long a USB read gives the printer to answer its status request.
std::uint32_t usb_status_ms(int setting)
{
    return setting == SETTING_CMDSYS ? 500 : 2000;
}

// What an operation ends with when the exchange of one of its commands
// fails.
enum Ends {
    ENDS_STATUS,    // the status message
    ENDS_SET,       // the set command's message
    ENDS_READBACK,  // the read-back's message: also the commit's, and the reset's
    ENDS_REFUSED,   // stopped with the firmware refusal
    ENDS_IGNORED,   // nothing: the mode switch's result counts for nothing
    ENDS_OPEN,      // not this step's to say: the version query, a fill's read
};

struct Step {
    Bytes head;
    bool whole;               // head is the whole command, not a set's first bytes
    std::uint32_t pause_ms;   // least time from its exchange to the next command, or to the end
    Ends ends;
    int setting;              // the fill step a read belongs to, or -1
    std::uint32_t budget_ms;  // how long its reply is waited for, 0 for a command without one
    int told = 0;             // the progress told as soon as its exchange ended, or 0
};

typedef std::vector<Step> Steps;

// How long a read command's reply is waited for, and the firmware queries'.
enum { REPLY_MS = 500, VERSION_MS = 3000, GATE_MS = 2000 };

struct Pauses {
    std::uint32_t after_set;
    std::uint32_t after_readback;
    std::uint32_t at_end;  // after the commit, or after the read-back without one
};

// Each change as the printer sees it, with its waits per port kind.
struct ChangeWire {
    const char *name;
    Bytes set;
    Bytes read;
    bool checked;  // the 0x0D group: a firmware check on USB, and the commit
    int kept;      // the shared byte's other half read first: 1 without a mode switch on USB, 2 with
    bool pin_code;
    Pauses serial;
    Pauses usb;
    std::uint32_t usb_status_ms;
};

const ChangeWire CHANGE_WIRES[] = {
    {"poweroff", {0x55, 0x0B, 0x03, 0x0D}, READS[SETTING_POWEROFF], false, 0, false, {1500, 0, 500}, {500, 0, 500}, 2000},
    {"cmdsys", {0x55, 0x0B, 0x03, 0x0B}, READS[SETTING_CMDSYS], false, 0, false, {0, 0, 500}, {500, 0, 500}, 500},
    {"autosleep", {0x55, 0x0D, 0x06}, READS[SETTING_AUTOSLEEP], true, 0, false, {1500, 0, 3000}, {500, 0, 3000}, 2000},
    {"autosleep_off", {0x55, 0x0D, 0x07}, READS[SETTING_AUTOSLEEP_OFF], true, 0, false, {1500, 1500, 3000},
     {500, 0, 3000}, 2000},
    {"powersave", {0x55, 0x0D, 0x08}, READS[SETTING_POWERSAVE], true, 1, false, {1500, 1500, 3000}, {500, 0, 3000},
     2000},
    {"devname", {0x55, 0x0D, 0x00}, READS[SETTING_DEVNAME], true, 0, false, {1500, 1500, 3000}, {500, 0, 3000}, 2000},
    {"pin state", {0x55, 0x0D, 0x09}, READS[SETTING_PIN], true, 0, false, {1500, 1500, 3000}, {500, 0, 3000},
     2000},
    {"pin code", {0x55, 0x0D, 0x09}, READS[SETTING_PIN], true, 0, true, {1500, 1500, 3000}, {500, 0, 3000}, 2000},
    {"find", {0x55, 0x0D, 0x08}, READS[SETTING_DEVICEFIND], true, 2, false, {1500, 1500, 3500}, {500, 0, 3000}, 2000},
};

Step command(const Bytes &head, std::uint32_t pause_ms, Ends ends)
{
    return {head, true, pause_ms, ends, -1, 0};
}

// A read: on USB its own status request and (unless mode is false) the mode
// switch first.
void add_read(Steps &s, const CaseRecord &r, const Bytes &read, std::uint32_t budget_ms, bool mode, Ends ends,
              std::uint32_t pause_ms, int setting)
{
    if (r.usb) {
        s.push_back({W_STATUS, true, 0, ends, setting, budget_ms});
        if (r.printer.other_model)
            return;
        if (mode)
            s.push_back({W_MODE, true, 0, ENDS_IGNORED, setting, 0});
    }
    s.push_back({read, true, pause_ms, ends, setting, REPLY_MS});
}

// The firmware check of a USB change or reset; false when the operation
// stops there.
bool add_firmware_check(Steps &s, const CaseRecord &r)
{
    s.push_back(command(W_VERSION, 0, ENDS_OPEN));
    s.back().budget_ms = VERSION_MS;
    if (r.printer.old_firmware)
        return r.printer.goes_on;
    s.push_back(command(W_GATE, 0, ENDS_REFUSED));
    s.back().budget_ms = GATE_MS;
    if (!r.printer.gate_shut)
        return true;
    add_read(s, r, W_READ_AUTOSLEEP, 2000, true, ENDS_OPEN, 0, -1);
    return false;
}

const ChangeWire *wire_named(const std::string &name)
{
    for (const ChangeWire &w : CHANGE_WIRES) {
        if (name == w.name)
            return &w;
    }
    return nullptr;
}

Steps change_steps(const ChangeWire &w, const CaseRecord &r)
{
    const Pauses &pause = r.usb ? w.usb : w.serial;
    Steps s = {{W_STATUS, true, 0, ENDS_STATUS, -1, r.usb ? w.usb_status_ms : 500}};
    s.back().told = 30;
    if (r.printer.other_model)
        return s;
    s.push_back(command(W_MODE, 0, ENDS_IGNORED));
    if (r.usb && w.checked && !add_firmware_check(s, r))
        return s;
    if (w.kept != 0)
        add_read(s, r, w.read, 2000, w.kept == 2, ENDS_STATUS, 0, -1);
    const bool pin = w.set == Bytes{0x55, 0x0D, 0x09};
    s.push_back({w.set, false, pause.after_set, ENDS_SET, -1, 0});
    s.back().told = pin && r.usb ? 60 : 50;
    const std::uint32_t after_readback = pause.after_readback + (w.checked ? 0 : pause.at_end);
    add_read(s, r, w.read, w.usb_status_ms, true, ENDS_READBACK, w.pin_code ? 0 : after_readback, -1);
    s.back().told = w.pin_code ? 0 : pin ? 80 : 70;
    if (w.pin_code) {
        s.push_back({W_SET_PIN_CODE, false, pause.after_set, ENDS_SET, -1, 0});
        s.back().told = 70;
        add_read(s, r, W_READ_PIN_CODE, 2000, true, ENDS_READBACK, after_readback, -1);
        s.back().told = 80;
    }
    if (w.checked)
        s.push_back(command(W_COMMIT, pause.at_end, ENDS_READBACK));
    return s;
}

// The serial connection of a read or a fill: the status request on the
// fresh connection, its model checked, and the mode switch; false when
// another model answered and nothing more is sent.
bool add_serial_recipe(Steps &s, const CaseRecord &r)
{
    s.push_back({W_STATUS, true, 0, ENDS_OPEN, -1, 500});
    if (r.printer.other_model)
        return false;
    s.push_back(command(W_MODE, 0, ENDS_IGNORED));
    return true;
}

// Every setting read as the whole-device read does.
void add_fill(Steps &s, const CaseRecord &r)
{
    for (int step = 0; step < SETTING_COUNT; ++step)
        add_read(s, r, READS[step], usb_status_ms(step), true, ENDS_OPEN, 0, step);
}

// Serial: the reset, the settings read again between two pauses, the commit
// and five seconds; USB: the firmware check in place of the mode switch, the
// commit and five seconds, and then every setting read again on the same
// line, as the window and the console do.
Steps reset_steps(const CaseRecord &r)
{
    Steps s = {{W_STATUS, true, 0, ENDS_STATUS, -1, r.usb ? 2000u : 500u}};
    s.back().told = r.usb ? 30 : 20;
    if (r.printer.other_model)
        return s;
    if (r.usb) {
        if (!add_firmware_check(s, r))
            return s;
        s.back().told = 20;
        s.push_back(command(W_RESET, 0, ENDS_READBACK));
        s.back().told = 40;
    } else {
        s.push_back(command(W_MODE, 0, ENDS_IGNORED));
        s.back().told = 30;
        s.push_back(command(W_RESET, 1500, ENDS_READBACK));
        s.back().told = 40;
        for (int step = 0; step < SETTING_COUNT; ++step)
            add_read(s, r, READS[step], 0, false, ENDS_OPEN, step == SETTING_COUNT - 1 ? 1500 : 0, step);
    }
    s.push_back(command(W_COMMIT, 5000, ENDS_READBACK));
    if (r.usb)
        add_fill(s, r);
    return s;
}

Steps documented(const CaseRecord &r)
{
    Steps s;
    switch (r.kind) {
    case RUN_READ:
        if (r.usb || add_serial_recipe(s, r))
            add_read(s, r, READS[r.read_step], usb_status_ms(r.read_step), true, ENDS_OPEN, 0, r.read_step);
        break;
    case RUN_FILL:
        if (r.usb || add_serial_recipe(s, r))
            add_fill(s, r);
        break;
    case RUN_CHANGE:
        if (const ChangeWire *w = wire_named(r.change))
            s = change_steps(*w, r);
        break;
    case RUN_RESET:
        s = reset_steps(r);
        break;
    }
    return s;
}

// The progress an operation reports when it goes all the way, in order.
std::vector<int> documented_progress(const CaseRecord &r)
{
    if (r.kind == RUN_RESET)
        return r.usb ? std::vector<int>{30, 20, 40, 50, 60, 70, 80, 90, 100}
                     : std::vector<int>{20, 30, 40, 50, 60, 70, 80, 90, 100};
    if (r.kind != RUN_CHANGE)
        return {};
    const int state_set = r.usb ? 60 : 50;
    if (r.change == "pin state")
        return {30, state_set, 80, 100};
    if (r.change == "pin code")
        return {30, state_set, 70, 80, 100};
    return {30, 50, 70, 100};
}

bool matches(const Step &s, const Bytes &command)
{
    if (s.whole)
        return command == s.head;
    return command.size() > s.head.size() && std::equal(s.head.begin(), s.head.end(), command.begin());
}

std::string hex(const Bytes &bytes)
{
    std::string out;
    char two[4];
    for (std::uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02X", b);
        out += out.empty() ? "" : " ";
        out += two;
    }
    return out;
}

std::string wire_of(const std::vector<Written> &written)
{
    std::string out;
    for (const Written &w : written)
        out += "[" + hex(w.command) + "]";
    return out;
}

std::string wire_of(const Steps &steps)
{
    std::string out;
    for (const Step &s : steps)
        out += "[" + hex(s.head) + (s.whole ? "" : " ..") + "]";
    return out;
}

bool finished(const CaseRecord &r)
{
    if (r.kind == RUN_READ || r.kind == RUN_FILL)
        return true;
    return r.outcome.outcome == OUTCOME_DONE || r.outcome.outcome == OUTCOME_DONE_SERIAL;
}

// Whether the operation went through all its steps: a reset also when the
// printer then answered nothing, which is not reported done.
bool went_through(const CaseRecord &r)
{
    return finished(r)
           || (r.kind == RUN_RESET && r.outcome.outcome == OUTCOME_FAILED && r.outcome.failure == r.ids.unanswered);
}

// How many of the commands written are the documented ones, from the first.
size_t matched(const CaseRecord &r, const Steps &steps)
{
    size_t n = 0;
    while (n < r.written.size() && n < steps.size() && matches(steps[n], r.written[n].command))
        ++n;
    return n;
}

// Whether the exchange that a fault failed is one of a fill's reads, the
// reset's re-read included, after which the fill goes on with the next
// setting: all but a USB fill's first status request, which says whether
// the printer answers at all.
bool failed_in_fill(const CaseRecord &r, const Steps &steps)
{
    if ((r.kind != RUN_FILL && r.kind != RUN_RESET) || r.failing < 0
        || static_cast<size_t>(r.failing) >= matched(r, steps))
        return false;
    const Step &failed = steps[r.failing];
    return failed.setting >= 0 && !(r.usb && failed.setting == SETTING_POWEROFF && failed.head == W_STATUS);
}

// The documented sequence as a case sends it: a fill's read that failed
// sends nothing more of its own (on USB a failed status request is
// followed by the next setting's), and the fill goes on.
Steps as_sent(const Steps &documented_steps, const CaseRecord &r)
{
    if (!failed_in_fill(r, documented_steps))
        return documented_steps;
    const size_t failed = static_cast<size_t>(r.failing);
    Steps sent(documented_steps.begin(), documented_steps.begin() + failed + 1);
    for (size_t i = failed + 1; i < documented_steps.size(); ++i) {
        if (documented_steps[i].setting != documented_steps[failed].setting)
            sent.push_back(documented_steps[i]);
    }
    return sent;
}

// The wire: up to the exchange that a fault failed, the documented
// commands; without one, or when it failed one of a fill's reads, every
// one of them, unless a read-back that differed ended the change (a reset
// that went through sent them all) or a USB printer fell silent in a fill
// (check_silent).
void check_wire(const CaseRecord &r, const Steps &steps, std::vector<std::string> &broken)
{
    const bool goes_on = r.failing < 0 || failed_in_fill(r, steps);
    const bool fell_silent = r.usb && r.unanswered_status >= 0 && (r.kind == RUN_FILL || r.kind == RUN_RESET);
    const size_t upto = !goes_on ? static_cast<size_t>(r.failing) + 1 : r.written.size();
    const size_t same = matched(r, steps);
    const bool cut_short = r.ran && r.outcome.outcome == OUTCOME_FAILED && !went_through(r);
    if (same < upto || (goes_on && !cut_short && !fell_silent && r.written.size() != steps.size()))
        broken.push_back("the wire is not the documented sequence: sent " + wire_of(r.written) + ", documented "
                         + wire_of(steps));
}

// Every mandated pause is at least its length, from the last byte of the
// exchange before it to the next command, or to the end of an operation
// that went all the way.
void check_pauses(const CaseRecord &r, const Steps &steps, std::vector<std::string> &broken)
{
    const size_t same = matched(r, steps);
    for (size_t i = 0; i < same; ++i) {
        const bool last = i + 1 == steps.size();
        if (!last && i + 1 >= same)
            break;
        if (last && !went_through(r))
            break;
        const std::uint32_t until = last ? r.end : r.written[i + 1].sent_at;
        const std::uint32_t waited = until - r.written[i].done_at;
        if (waited < steps[i].pause_ms) {
            char text[160];
            std::snprintf(text, sizeof text, "a pause of %u ms after [%s] where %u ms are mandated", waited,
                          hex(r.written[i].command).c_str(), steps[i].pause_ms);
            broken.push_back(text);
        }
    }
}

// An exchange whose reply a fault kept from coming whole in time is given
// its whole budget before the operation ends, and the line its quiet time
// after that before anything else is sent.
void check_budget_kept(const CaseRecord &r, const Steps &steps, std::vector<std::string> &broken)
{
    if (!r.reply_kept_back || r.failing < 0 || static_cast<size_t>(r.failing) >= matched(r, steps))
        return;
    const size_t f = static_cast<size_t>(r.failing);
    const bool more = f + 1 < r.written.size();
    const std::uint32_t until = more ? r.written[f + 1].sent_at : r.end;
    const std::uint32_t waited = until - r.written[f].sent_at;
    const std::uint32_t least = steps[f].budget_ms + (more ? RESYNC_QUIET_MS : 0);
    if (waited < least) {
        char text[160];
        std::snprintf(text, sizeof text, "[%s] given up after %u ms, where its budget%s take %u ms",
                      hex(r.written[f].command).c_str(), waited, more ? " and the quiet line after it" : "", least);
        broken.push_back(text);
    }
}

// When the operation's own last wait ends: at the end of the case, or for
// a USB reset when the re-read after its commit sends its first command.
std::uint32_t own_end(const CaseRecord &r)
{
    if (r.kind != RUN_RESET || !r.usb)
        return r.end;
    const auto commit = std::find_if(r.written.begin(), r.written.end(),
                                     [](const Written &w) { return w.command == W_COMMIT; });
    return commit != r.written.end() && commit + 1 != r.written.end() ? (commit + 1)->sent_at : r.end;
}

// The progress told is the documented one as far as the operation went,
// all of it, ending at 100 as the last thing it does, when it went all the
// way (a reset answered nothing after included); the reset's last five
// steps a second apart.
void check_progress(const CaseRecord &r, const Steps &steps, std::vector<std::string> &broken)
{
    const std::vector<int> documented = documented_progress(r);
    std::vector<int> told;
    for (const Told &t : r.progress)
        told.push_back(t.percent);
    const bool prefix = told.size() <= documented.size() && std::equal(told.begin(), told.end(), documented.begin());
    const bool whole = told == documented;
    std::string seen;
    for (int p : told)
        seen += " " + std::to_string(p);
    if (!prefix || (went_through(r) && !whole) || (!went_through(r) && !told.empty() && told.back() == 100))
        broken.push_back("progress" + seen + " is not the documented steps");
    if (went_through(r) && !r.progress.empty() && r.progress.back().at != own_end(r))
        broken.push_back("progress 100 told before the operation's last wait");
    // Each step before the reset's settling is told as soon as the exchange
    // it follows has ended, before the pause after that exchange (one that
    // a fault failed ends at its deadline).
    const size_t same = matched(r, steps);
    size_t k = 0;
    for (size_t i = 0; i < same && k < r.progress.size(); ++i) {
        if (steps[i].told == 0)
            continue;
        if (r.progress[k].percent == steps[i].told && static_cast<int>(i) != r.failing
            && r.progress[k].at != r.written[i].done_at)
            broken.push_back("progress " + std::to_string(steps[i].told) + " not told as soon as ["
                             + hex(r.written[i].command) + "] ended");
        ++k;
    }
    if (r.kind != RUN_RESET)
        return;
    for (size_t i = 1; i < r.progress.size(); ++i) {
        if (r.progress[i].percent >= 50 && r.progress[i].percent <= 90
            && r.progress[i].at - r.progress[i - 1].at < 1000)
            broken.push_back("a step of the reset's settling shorter than a second");
    }
}

// A failed exchange ends a change or the reset with its own step's
// outcome, and after a failure nothing more is sent.
void check_outcome(const CaseRecord &r, const Steps &steps, std::vector<std::string> &broken)
{
    if (!r.ran)
        return;
    const OperationResult &o = r.outcome;
    char text[200];
    if (r.failing < 0 || static_cast<size_t>(r.failing) >= matched(r, steps)) {
        if (r.failing < 0 && r.printer.other_model && (o.outcome != OUTCOME_FAILED || o.failure != r.ids.model)) {
            std::snprintf(text, sizeof text, "another model ended with %d/%d, not the model's failure", o.outcome,
                          o.failure);
            broken.push_back(text);
        }
        return;
    }
    const Step &failed = steps[r.failing];
    Outcome code = OUTCOME_FAILED;
    Failure id = FAILURE_NONE;
    switch (failed.ends) {
    case ENDS_STATUS:
        id = r.ids.status;
        break;
    case ENDS_SET:
        id = r.ids.set;
        break;
    case ENDS_READBACK:
        id = r.ids.readback;
        break;
    case ENDS_REFUSED:
        code = OUTCOME_STOPPED;
        id = r.ids.refused;
        break;
    case ENDS_IGNORED:
    case ENDS_OPEN:
        return;
    }
    if (o.outcome != code || o.failure != id) {
        std::snprintf(text, sizeof text, "a failed [%s] ended with %d/%d, not %d/%d",
                      hex(r.written[r.failing].command).c_str(), o.outcome, o.failure, code, id);
        broken.push_back(text);
    }
    if (code == OUTCOME_FAILED && r.written.size() != static_cast<size_t>(r.failing) + 1)
        broken.push_back("a command sent after the failed [" + hex(r.written[r.failing].command) + "]");
}

// A reset whose commit went out and whose five seconds passed (its progress
// told 100) is done exactly when its re-read read a setting: its commands
// bring no reply, and a printer that answered nothing after them may not
// have taken them.
void check_reset_outcome(const CaseRecord &r, std::vector<std::string> &broken)
{
    if (r.kind != RUN_RESET || r.progress.empty() || r.progress.back().percent != 100)
        return;
    const bool answered = std::any_of(r.told.begin(), r.told.end(), [](const FillTell &t) { return t.phase == FILL_READ; });
    const OperationResult &o = r.outcome;
    if (answered ? !finished(r) : o.outcome != OUTCOME_FAILED || o.failure != r.ids.unanswered) {
        char text[160];
        std::snprintf(text, sizeof text, "a reset that went through ended with %d/%d though its re-read read %s",
                      o.outcome, o.failure, answered ? "a setting" : "nothing");
        broken.push_back(text);
    }
}

// Each setting of a fill is told once before its read and once after it,
// in order: read, or unread where its read failed (never as one to read
// again); after a serial reset whose commit failed, every one unread again;
// a USB reset reads them again only after its commit.
void check_fill_tells(const CaseRecord &r, const Steps &steps, std::vector<std::string> &broken)
{
    if (r.kind != RUN_FILL && r.kind != RUN_RESET)
        return;
    const size_t pairs = r.told.size() / 2;
    bool in_order = r.told.size() % 2 == 0 && (pairs == 0 || pairs == SETTING_COUNT || pairs == 2 * SETTING_COUNT);
    if (r.kind == RUN_FILL)
        in_order = in_order && pairs == SETTING_COUNT;
    if (r.kind == RUN_RESET && r.usb)
        in_order = in_order && pairs != 2 * SETTING_COUNT;
    for (size_t i = 0; in_order && i < pairs; ++i) {
        const FillTell &before = r.told[2 * i], &after = r.told[2 * i + 1];
        in_order = before.step == static_cast<SettingId>(i % SETTING_COUNT) && after.step == before.step
                   && before.phase == FILL_BEFORE && (after.phase == FILL_READ || after.phase == FILL_UNREAD)
                   && (i < SETTING_COUNT || after.phase == FILL_UNREAD);
    }
    // Told unknown again exactly when the commit after the re-read failed.
    const bool commit_failed = r.kind == RUN_RESET && !r.usb && pairs >= SETTING_COUNT
                               && r.outcome.outcome == OUTCOME_FAILED && r.outcome.failure == r.ids.readback;
    if ((pairs == 2 * SETTING_COUNT) != commit_failed)
        in_order = false;
    if (!in_order) {
        broken.push_back("the fill's settings were not told before and after each read, in order");
        return;
    }
    if (pairs == 0)
        return;
    // The setting whose read a fault failed, and the ones before it.
    int failed_step = SETTING_COUNT;
    if (r.failing >= 0 && static_cast<size_t>(r.failing) < matched(r, steps) && steps[r.failing].setting >= 0)
        failed_step = steps[r.failing].setting;
    else if (r.failing >= 0)
        failed_step = -1;  // failed before the fill: nothing said here
    // Another model, or a serial connection that failed before the fill,
    // leaves every setting unread.
    const bool model_refused = r.printer.other_model || (r.kind == RUN_FILL && failed_step < 0);
    for (int step = 0; step < SETTING_COUNT; ++step) {
        const FillPhase phase = r.told[2 * step + 1].phase;
        const bool read = phase == FILL_READ;
        if ((model_refused || step == failed_step) && read)
            broken.push_back("a setting whose read failed told as read: step " + std::to_string(step));
        if (!model_refused && step < failed_step && !read)
            broken.push_back("a setting read before any failure told as unread: step " + std::to_string(step));
        const bool silent_before = r.usb && r.unanswered_status >= 0
                                   && static_cast<size_t>(r.unanswered_status) < steps.size()
                                   && steps[r.unanswered_status].setting < step;
        if (silent_before && read)
            broken.push_back("a setting told as read after the printer fell silent: step " + std::to_string(step));
    }
}

// A USB printer that does not answer a status request in a fill (the
// reset's re-read included) is asked nothing more, and the fill ends within
// one status budget of it: the command system's shorter budget is listened
// past, so that a printer only slow for it is not taken for gone.
void check_silent(const CaseRecord &r, std::vector<std::string> &broken)
{
    if ((r.kind != RUN_FILL && r.kind != RUN_RESET) || !r.usb || r.unanswered_status < 0)
        return;
    const size_t u = static_cast<size_t>(r.unanswered_status);
    if (r.written.size() != u + 1)
        broken.push_back("a silent USB printer asked again after a status request that got no answer");
    if (u < r.written.size() && r.end - r.written[u].sent_at > USB_STATUS_BUDGET_MS + FAILED_READ_PAUSE_MS)
        broken.push_back("the fill went on past the budget of the status request that got no answer");
}

}  // namespace

std::vector<std::string> broken_rules(const CaseRecord &r)
{
    std::vector<std::string> broken;
    const Steps steps = as_sent(documented(r), r);
    if (r.kind == RUN_CHANGE && wire_named(r.change) == nullptr) {
        broken.push_back("no documented steps for the change " + r.change);
        return broken;
    }
    check_wire(r, steps, broken);
    check_pauses(r, steps, broken);
    check_budget_kept(r, steps, broken);
    check_progress(r, steps, broken);
    check_outcome(r, steps, broken);
    check_reset_outcome(r, broken);
    check_fill_tells(r, steps, broken);
    check_silent(r, broken);
    return broken;
}
