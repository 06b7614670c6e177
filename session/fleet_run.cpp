#include "session/fleet_run.h"

#include <condition_variable>
#include <set>
#include <thread>

#include "session/port_name.h"

namespace {

// What the workers share: which targets are taken, which keys are busy.
struct FleetState {
    const std::vector<FleetTarget> &targets;
    const FleetJob &job;
    FleetProgressSink &sink;
    std::mutex lock;
    std::mutex progress_lock;
    std::condition_variable key_freed;
    std::vector<bool> taken;
    std::set<std::string> busy_keys;
    std::size_t left;
};

// The first target not yet taken whose key is free, or targets.size().
std::size_t next_free(const FleetState &s)
{
    for (std::size_t i = 0; i < s.targets.size(); ++i)
        if (!s.taken[i] && s.busy_keys.count(s.targets[i].port_key) == 0)
            return i;
    return s.targets.size();
}

void run_worker(FleetState &s)
{
    std::unique_lock<std::mutex> hold(s.lock);
    while (s.left > 0) {
        const std::size_t i = next_free(s);
        if (i == s.targets.size()) {
            s.key_freed.wait(hold);
            continue;
        }
        s.taken[i] = true;
        --s.left;
        s.busy_keys.insert(s.targets[i].port_key);
        hold.unlock();
        FleetProgress progress(s.sink, s.progress_lock, s.targets[i].name);
        s.job(i, progress);
        hold.lock();
        s.busy_keys.erase(s.targets[i].port_key);
        s.key_freed.notify_all();
    }
}

std::size_t distinct_keys(const std::vector<FleetTarget> &targets)
{
    std::set<std::string> keys;
    for (const FleetTarget &t : targets)
        keys.insert(t.port_key);
    return keys.size();
}

} // namespace

FleetTarget fleet_target(const std::string &name, TargetKind kind, const std::string &device)
{
    switch (kind) {
    case TARGET_USB:
        return {name, "usb " + folded_port_name(device)};
    case TARGET_SERIAL:
        return {name, "serial " + device};
    case TARGET_UNSUPPORTED:
        break;
    }
    return {name, "nothing " + name};
}

void FleetProgress::tell(const std::string &text)
{
    std::lock_guard<std::mutex> hold(lock_);
    sink_.told(target_, text);
}

void run_fleet_on(FleetThreads &threads, const std::vector<FleetTarget> &targets, std::size_t workers,
                  const FleetJob &job, FleetProgressSink &progress)
{
    FleetState s{targets, job, progress, {}, {}, {}, std::vector<bool>(targets.size(), false), {}, targets.size()};
    const std::size_t keys = distinct_keys(targets);
    const std::size_t wanted = workers == 0 || workers > keys ? keys : workers;
    // The calling thread is a worker too.
    for (std::size_t n = 1; n < wanted; ++n) {
        if (!threads.start([&s] { run_worker(s); }))
            break;
    }
    run_worker(s);
    threads.join_all();
}

bool FleetThreads::start(const std::function<void()> &work)
{
    threads_.emplace_back(work);
    return true;
}

void FleetThreads::join_all()
{
    for (std::thread &t : threads_)
        t.join();
    threads_.clear();
}

void run_fleet(const std::vector<FleetTarget> &targets, std::size_t workers, const FleetJob &job,
               FleetProgressSink &progress)
{
    FleetThreads threads;
    run_fleet_on(threads, targets, workers, job, progress);
}
