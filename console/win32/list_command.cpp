#include <string>
#include <vector>

#include "console/commands.h"
#include "console/report.h"
#include "console/text.h"
#include "console/win32/driver_queues.h"

void command_list(const Options &options)
{
    if (options.words.size() != 1) {
        report_usage("list takes no queue");
        return;
    }
    std::vector<QueueEntry> queues;
    std::string error;
    if (!driver_queues(&queues, &error)) {
        report_failure(EXIT_PRINTER, error);
        return;
    }
    std::vector<QueueEntry> not_whole;
    for (const QueueEntry &q : queues) {
        if (!q.whole) {
            not_whole.push_back(q);
            continue;
        }
        const char *kind = port_kind_name(q.kind);
        report_line(without_controls(q.name) + "\t" + without_controls(q.port) + "\t" + kind);
        report_printer(q.name, EXIT_DONE, "", {{"port", q.port}, {"kind", kind}});
    }
    report_skipped(not_whole);
}
