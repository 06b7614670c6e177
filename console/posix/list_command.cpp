#include <string>
#include <vector>

#include "console/commands.h"
#include "console/posix/fleet.h"
#include "console/report.h"
#include "console/text.h"

void command_list(const Options &options)
{
    if (options.words.size() != 1) {
        report_usage("list takes no queue");
        return;
    }
    std::vector<FleetEntry> entries;
    std::string error;
    if (!fleet_entries(&entries, &error)) {
        report_failure(EXIT_PRINTER, error);
        return;
    }
    for (const FleetEntry &e : entries) {
        if (!e.reason.empty())
            continue;
        report_line(without_controls(e.name) + "\t" + without_controls(e.port) + "\t" + e.kind);
        report_printer(e.name, EXIT_DONE, "", {{"port", e.port}, {"kind", e.kind}});
    }
    report_left_out(entries);
}
