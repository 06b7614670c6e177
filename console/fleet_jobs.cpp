#include "console/fleet_jobs.h"

#include <exception>
#include <system_error>

#include "console/report.h"
#include "console/session.h"
#include "console/text.h"
#include "session/fleet_run.h"

namespace {

// The jobs tell their progress through the report themselves.
class NoProgress : public FleetProgressSink {
public:
    void told(const std::string &, const std::string &) override {}
};

// A thread the system will not start leaves its share of the jobs to the
// others, the calling thread among them.
class CaughtThreads : public FleetThreads {
public:
    bool start(const std::function<void()> &work) override
    {
        try {
            return FleetThreads::start(work);
        } catch (const std::system_error &) {
            return false;
        }
    }
};

// A job ends by returning: what would end it otherwise is its printer's
// failure.
void run_job(const std::function<void(std::size_t)> &job, std::size_t index, const std::string &queue)
{
    try {
        job(index);
    } catch (const std::exception &e) {
        report_printer(queue, EXIT_PRINTER, std::string("unexpected failure: ") + e.what(), nlohmann::json::object());
    } catch (...) {
        report_printer(queue, EXIT_PRINTER, "unexpected failure", nlohmann::json::object());
    }
}

}  // namespace

void for_each_printer(const Options &options, const std::vector<std::string> &queues,
                      const std::function<void(std::size_t index)> &job)
{
    if (queues.size() < 2 || options.jobs == 1) {
        for (std::size_t i = 0; i < queues.size(); ++i)
            job(i);
        return;
    }
    const std::vector<std::string> keys = printer_port_keys(queues);
    std::vector<FleetTarget> targets;
    for (std::size_t i = 0; i < queues.size(); ++i)
        targets.push_back({queues[i], keys[i]});
    report_places_open(queues.size());
    NoProgress progress;
    CaughtThreads threads;
    run_fleet_on(threads, targets, options.jobs,
              [&](std::size_t index, FleetProgress &) {
                  report_place_take(index);
                  run_job(job, index, queues[index]);
                  report_place_end(index);
              },
              progress);
}
