#include "console/report.h"

#include <stdio.h>

#include "console/text.h"

using nlohmann::json;

namespace {

struct RunReport {
    bool as_json = false;
    bool quiet = false;
    int code = EXIT_DONE;
    std::string error;  // the first failure's message, ANSI
    json object = json::object();
    json printers = json::array();
};

RunReport &run_report()
{
    static RunReport report;
    return report;
}

void count(int code, const std::string &error)
{
    RunReport &r = run_report();
    if (code > r.code)
        r.code = code;
    // A difference is an answer, not a failure.
    if (code >= EXIT_USAGE && r.error.empty())
        r.error = error;
}

json text_or_null(const std::string &ansi)
{
    if (ansi.empty())
        return nullptr;
    return utf8_of_ansi(ansi);
}

}  // namespace

void report_start(bool json_wanted, bool quiet)
{
    run_report().as_json = json_wanted;
    run_report().quiet = quiet;
    run_report().object["command"] = nullptr;
}

void report_command(const std::string &command)
{
    run_report().object["command"] = utf8_of_ansi(command);
}

bool report_is_json(void)
{
    return run_report().as_json;
}

void report_progress(const std::string &line)
{
    if (run_report().quiet)
        return;
    fprintf(stderr, "%s\n", line.c_str());
    fflush(stderr);
}

void report_complaint(const std::string &line)
{
    if (run_report().quiet && run_report().as_json)
        return;
    fprintf(stderr, "vx318cli: %s\n", line.c_str());
    fflush(stderr);
}

void report_line(const std::string &line)
{
    if (run_report().as_json)
        return;
    printf("%s\n", line.c_str());
    fflush(stdout);
}

void report_printer(const std::string &queue, int code, const std::string &error, json entry)
{
    entry["queue"] = utf8_of_ansi(queue);
    entry["exit_code"] = code;
    entry["error"] = text_or_null(error);
    run_report().printers.push_back(entry);
    count(code, error);
}

void report_field(const char *name, json value)
{
    run_report().object[name] = value;
}

void report_failure(int code, const std::string &error)
{
    report_complaint(error);
    count(code, error);
    if (run_report().error.empty())
        run_report().error = error;
}

int report_usage(const std::string &what)
{
    report_complaint(what);
    if (!run_report().as_json)
        fputs("Try vx318cli --help for the commands and options.\n", stderr);
    count(EXIT_USAGE, what);
    return EXIT_USAGE;
}

int report_end(void)
{
    RunReport &r = run_report();
    if (r.as_json) {
        r.object["exit_code"] = r.code;
        r.object["error"] = text_or_null(r.error);
        r.object["printers"] = r.printers;
        const std::string text = r.object.dump(2, ' ', false, json::error_handler_t::replace);
        printf("%s\n", text.c_str());
        fflush(stdout);
    }
    return r.code;
}
