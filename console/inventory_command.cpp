#include <string>
#include <vector>

#include "console/commands.h"
#include "console/device.h"
#include "console/fleet_jobs.h"
#include "console/profile.h"
#include "console/report.h"
#include "console/report_output.h"
#include "console/selection.h"
#include "console/session.h"
#include "console/text.h"

using nlohmann::json;

namespace {

// What one printer was found to be; nothing of it is changed.
struct Found {
    PrinterPort port;
    json model_ok;         // true, false when another model answers, null when not asked
    std::string firmware;  // "unknown" when the printer does not tell it
    Reading readings[SETTING_COUNT] = {};
    std::string read_at;
    int code = EXIT_DONE;
    std::string error;
};

std::string firmware_text(const VersionResult &v)
{
    if (!v.known)
        return "unknown";
    const std::string digits = std::to_string(v.version);
    return digits.size() == 3 ? digits.substr(0, 1) + "." + digits.substr(1) : digits;
}

Found inventory_of(const std::string &queue, const Options &options)
{
    Found f;
    f.model_ok = nullptr;
    f.firmware = "unknown";
    QueueSession session(queue, options);
    if (session.code() != EXIT_DONE) {
        f.code = session.code();
        f.error = session.error();
        return f;
    }
    f.port = session.port();
    read_all_settings(f.readings);
    f.read_at = utc_stamp(false);
    bool every[SETTING_COUNT];
    for (bool &w : every)
        w = true;
    f.code = readings_failure(every, f.readings, &f.error);
    if (f.code == EXIT_QUEUE) {
        f.model_ok = false;
        return f;
    }
    for (const Reading &r : f.readings) {
        if (r.value.known)
            f.model_ok = true;
    }
    if (f.model_ok == true)
        f.firmware = firmware_text(firmware_version());
    return f;
}

// A setting's value as a cell: UTF-8 text, "" when unread.
std::string cell_text(int setting, const Reading &r)
{
    const json value = reading_json(setting, r);
    if (value.is_null())
        return "";
    if (SETTING_ROWS[setting].kind == KIND_PIN)
        return pin_word(r.value.number);
    return value.is_string() ? value.get<std::string>() : value.dump();
}

std::string model_text(const json &model_ok)
{
    return model_ok.is_null() ? "" : model_ok == true ? "yes" : "no";
}

// A field as RFC 4180 has it: quoted, its quotes doubled, when it holds a
// comma or a quote. A name is anyone's to set: its control bytes are
// written as the text output writes them, since a terminal would run them,
// and a spreadsheet runs a cell that starts like a formula, so such a
// field gets an apostrophe before it, which keeps it text.
std::string csv_field(const std::string &text)
{
    std::string cell = without_controls(text);
    if (!cell.empty() && std::string("=+-@").find(cell[0]) != std::string::npos)
        cell = "'" + cell;
    if (cell.find_first_of(",\"") == std::string::npos)
        return cell;
    std::string quoted = "\"";
    for (const char c : cell)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

void csv_record(const std::vector<std::string> &fields)
{
    std::string line;
    for (const std::string &field : fields)
        line += (line.empty() ? "" : ",") + csv_field(field);
    report_line(line + CR_BEFORE_NEWLINE);
}

// The columns: the printer's, then a setting each, then the run's.
std::vector<std::string> csv_header()
{
    std::vector<std::string> h = {"queue", "port", "port_kind", "model_ok", "firmware"};
    for (int i = 0; i < SETTING_COUNT; ++i)
        h.push_back(SETTING_ROWS[i].word);
    h.insert(h.end(), {"read_at", "exit_code", "error"});
    return h;
}

void report_found(const std::string &queue, const Found &f, const Options &options, std::size_t queues)
{
    json settings = json::object();
    std::vector<std::string> row = {queue, f.port.port, f.port.kind, model_text(f.model_ok), f.firmware};
    const std::string prefix = queue_line_prefix(queue, queues);
    if (!options.csv) {
        report_line(prefix + "port=" + without_controls(f.port.port) + " (" + f.port.kind + ")");
        report_line(prefix + "model_ok=" + model_text(f.model_ok));
        report_line(prefix + "firmware=" + f.firmware);
    }
    for (int i = 0; i < SETTING_COUNT; ++i) {
        settings[SETTING_ROWS[i].word] = reading_json(i, f.readings[i]);
        row.push_back(cell_text(i, f.readings[i]));
        if (!options.csv)
            report_line(prefix + SETTING_ROWS[i].word + "="
                        + (f.readings[i].value.known ? reading_text(i, f.readings[i]) : std::string("unknown")));
    }
    row.insert(row.end(), {f.read_at, std::to_string(f.code), f.error});
    if (options.csv)
        csv_record(row);
    if (!f.error.empty())
        report_complaint(prefix + f.error);
    const json address = settings[SETTING_ROWS[SETTING_ADDRESS].word];
    const json name = settings[SETTING_ROWS[SETTING_DEVNAME].word];
    report_printer(queue, f.code, f.error,
                   {{"port", f.port.port.empty() ? json() : json(f.port.port)},
                    {"port_kind", f.port.kind.empty() ? json() : json(f.port.kind)},
                    {"model_ok", f.model_ok},
                    {"firmware", f.firmware},
                    {"device_name", name},
                    {"address", address},
                    {"settings", settings},
                    {"read_at", f.read_at.empty() ? json() : json(f.read_at)}});
}

}  // namespace

// inventory QUEUE..., or inventory --all: every printer read, nothing changed.
void command_inventory(const Options &options)
{
    std::vector<std::string> named(options.words.begin() + 1, options.words.end());
    std::vector<std::string> queues;
    if (!printers_of(options, named, &queues))
        return;
    if (options.csv)
        csv_record(csv_header());
    for_each_printer(options, queues, [&](std::size_t i) {
        report_found(queues[i], inventory_of(queues[i], options), options, queues.size());
    });
}
