#include "console/report.h"

#include <cstdio>
#include <vector>

#include "console/report_output.h"
#include "console/text.h"

using nlohmann::json;

namespace {

// A run's end may come on another thread while the main thread is in the
// middle of a report call: one lock guards the report's state, and once
// the report has been written nothing more is, from either thread.
class Guard {
public:
    Guard() { report_lock_take(); }
    ~Guard() { report_lock_give(); }
    Guard(const Guard &) = delete;
    Guard &operator=(const Guard &) = delete;
};

// What one printer's part of a run in parallel said, held for its turn.
struct HeldLine {
    bool is_printer;
    std::string line;  // a line of standard output
    json entry;        // a printer's part, its code and error set
    int code;
    std::string error;
};

struct Place {
    std::vector<HeldLine> held;
    bool ended = false;
};

const std::size_t NO_PLACE = static_cast<std::size_t>(-1);

struct RunReport {
    bool as_json = false;
    bool quiet = false;
    bool ended = false;
    int code = EXIT_DONE;
    std::string error;  // the first failure's message
    json object = json::object();
    json printers = json::array();
    std::vector<Place> places;
    std::size_t places_written = 0;
};

RunReport &run_report()
{
    static RunReport report;
    return report;
}

thread_local std::size_t t_place = NO_PLACE;

// Callers count nothing once the report has been written: its code stands.
void count(int code, const std::string &error)
{
    RunReport &r = run_report();
    if (code > r.code)
        r.code = code;
    // A difference is an answer, not a failure.
    if (code >= EXIT_USAGE && r.error.empty())
        r.error = error;
}

json text_or_null(const std::string &text)
{
    if (text.empty())
        return nullptr;
    return text;
}

void complain(const std::string &line)
{
    if (run_report().quiet && run_report().as_json)
        return;
    // A name from outside may carry a terminal's control sequences.
    put_text(stderr, "vx318cli: " + without_controls(line) + "\n");
}

void write_report(void)
{
    RunReport &r = run_report();
    r.ended = true;
    if (!r.as_json)
        return;
    r.object["exit_code"] = r.code;
    r.object["error"] = text_or_null(r.error);
    r.object["printers"] = r.printers;
    put_text(stdout, r.object.dump(2, ' ', false, json::error_handler_t::replace) + "\n");
}

// The report's lock is held by the callers of these.
void put_line(const std::string &line)
{
    if (run_report().as_json || run_report().ended)
        return;
    put_text(stdout, line + "\n");
}

void add_printer(const json &entry, int code, const std::string &error)
{
    if (run_report().ended)
        return;
    run_report().printers.push_back(entry);
    count(code, error);
}

void write_place(const Place &place)
{
    for (const HeldLine &h : place.held) {
        if (h.is_printer)
            add_printer(h.entry, h.code, h.error);
        else
            put_line(h.line);
    }
}

}  // namespace

void report_start(bool json_wanted, bool quiet)
{
    Guard guard;
    run_report().as_json = json_wanted;
    run_report().quiet = quiet;
    run_report().object["command"] = nullptr;
}

void report_command(const std::string &command)
{
    Guard guard;
    run_report().object["command"] = command;
}

void report_progress(const std::string &line)
{
    Guard guard;
    if (run_report().quiet || run_report().ended)
        return;
    put_text(stderr, line + "\n");
}

void report_complaint(const std::string &line)
{
    Guard guard;
    if (!run_report().ended)
        complain(line);
}

void report_line(const std::string &line)
{
    Guard guard;
    if (t_place != NO_PLACE) {
        run_report().places[t_place].held.push_back({false, line, nullptr, EXIT_DONE, ""});
        return;
    }
    put_line(line);
}

void report_printer(const std::string &queue, int code, const std::string &error, json entry)
{
    entry["queue"] = queue;
    entry["exit_code"] = code;
    entry["error"] = text_or_null(error);
    Guard guard;
    if (t_place != NO_PLACE) {
        run_report().places[t_place].held.push_back({true, "", entry, code, error});
        return;
    }
    add_printer(entry, code, error);
}

void report_places_open(std::size_t printers)
{
    Guard guard;
    run_report().places.assign(printers, Place());
    run_report().places_written = 0;
}

void report_place_take(std::size_t index)
{
    t_place = index;
}

void report_place_end(std::size_t index)
{
    t_place = NO_PLACE;
    Guard guard;
    RunReport &r = run_report();
    r.places[index].ended = true;
    while (r.places_written < r.places.size() && r.places[r.places_written].ended)
        write_place(r.places[r.places_written++]);
}

void report_field(const char *name, json value)
{
    Guard guard;
    run_report().object[name] = value;
}

void report_failure(int code, const std::string &error)
{
    Guard guard;
    if (run_report().ended)
        return;
    complain(error);
    count(code, error);
    if (run_report().error.empty())
        run_report().error = error;
}

int report_usage(const std::string &what)
{
    Guard guard;
    if (run_report().ended)
        return EXIT_USAGE;
    complain(what);
    if (!run_report().as_json)
        fputs("Try vx318cli --help for the commands and options.\n", stderr);
    count(EXIT_USAGE, what);
    return EXIT_USAGE;
}

int report_interrupted(const std::string &what, int *code)
{
    Guard guard;
    RunReport &r = run_report();
    *code = r.code;
    if (r.ended)
        return 0;
    // The printers that had ended are part of what the run did.
    for (std::size_t i = r.places_written; i < r.places.size(); ++i) {
        if (r.places[i].ended)
            write_place(r.places[i]);
    }
    const std::string error = "interrupted: " + what;
    complain(error);
    count(EXIT_PRINTER, error);
    // What stopped the run is its own failure, whatever a printer said
    // before; each printer's own error stays in its part.
    r.error = error;
    write_report();
    *code = r.code;
    return 1;
}

int report_end(void)
{
    Guard guard;
    if (!run_report().ended)
        write_report();
    return run_report().code;
}
