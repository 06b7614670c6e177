// Runs one job per printer of a fleet, several at a time: never two jobs
// on one port key at once (a serial port has a key of its own, and so has
// a USB port: the port library's calls each name their port, and the
// platform lets one call at a time into the library), at most a given
// number of workers, and the results in the order the targets were given.
#ifndef VX318UT_SESSION_FLEET_RUN_H
#define VX318UT_SESSION_FLEET_RUN_H

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "session/requests.h"

struct FleetTarget {
    std::string name;      // what its progress is told under: the queue
    std::string port_key;  // jobs of one key take turns
};

// The target of the queue NAME reached as KIND on DEVICE: the USB port the
// port library is called with, or the one name of the serial device, so
// that two queues of one port share its key; a kind that reaches nothing
// keeps to itself.
FleetTarget fleet_target(const std::string &name, TargetKind kind, const std::string &device);

// Where the run's progress goes: one line at a time, whichever worker
// tells it, with the name of the target it is about.
class FleetProgressSink {
public:
    virtual void told(const std::string &target, const std::string &text) = 0;

protected:
    ~FleetProgressSink() = default;
};

// What one job tells its progress through.
class FleetProgress {
public:
    FleetProgress(FleetProgressSink &sink, std::mutex &lock, const std::string &target)
        : sink_(sink), lock_(lock), target_(target) {}
    void tell(const std::string &text);

private:
    FleetProgressSink &sink_;
    std::mutex &lock_;
    const std::string &target_;
};

// The job of the target at INDEX, run on a worker thread; it ends by
// returning, never by throwing.
using FleetJob = std::function<void(std::size_t index, FleetProgress &progress)>;

// Where the workers beside the calling thread run: a caller that can catch
// a thread that fails to start gives its own, and the run does with the
// workers it got.
class FleetThreads {
public:
    FleetThreads() = default;
    FleetThreads(const FleetThreads &) = delete;
    FleetThreads &operator=(const FleetThreads &) = delete;
    virtual ~FleetThreads() = default;
    // Runs work on a std::thread of its own; false when none could be
    // started. This one's failure to start ends the program.
    virtual bool start(const std::function<void()> &work);
    // Returns once every thread started has ended.
    void join_all();

private:
    std::vector<std::thread> threads_;
};

// Runs JOB once for every target and returns once all have ended. WORKERS
// is the most that run at once; 0 means one per distinct port key, and
// there are never more. A target starts before the ones after it whenever
// its key and a worker are free. The calling thread is a worker too, so a
// run whose threads could not start still runs every job.
void run_fleet_on(FleetThreads &threads, const std::vector<FleetTarget> &targets, std::size_t workers,
                  const FleetJob &job, FleetProgressSink &progress);

// The same on std::thread, whose failure to start ends the program.
void run_fleet(const std::vector<FleetTarget> &targets, std::size_t workers, const FleetJob &job,
               FleetProgressSink &progress);

// The same for a job that gives a result: the results in the targets'
// order.
template <class Result>
std::vector<Result> fleet_results(const std::vector<FleetTarget> &targets, std::size_t workers,
                                  const std::function<Result(std::size_t, FleetProgress &)> &job,
                                  FleetProgressSink &progress)
{
    std::vector<Result> results(targets.size());
    run_fleet(targets, workers, [&](std::size_t index, FleetProgress &p) { results[index] = job(index, p); }, progress);
    return results;
}

#endif
