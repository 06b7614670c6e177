// The fleet runner with fake jobs that take time on a virtual clock. The
// clock moves on only when every running job waits for it and no target
// could start (a free worker and a free key), so each job's start and end
// are what the schedule makes them, however the threads happen to run.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "session/fleet_run.h"

namespace {

// A runner that never starts a target it could would stop the clock; the
// jobs then give up after this much real time instead of hanging the test.
const auto STUCK_AFTER = std::chrono::seconds(20);

std::size_t key_count(const std::vector<FleetTarget> &targets)
{
    std::set<std::string> keys;
    for (const FleetTarget &t : targets)
        keys.insert(t.port_key);
    return keys.size();
}

// How many run at once: WORKERS, or one per key when that is fewer or 0.
std::size_t workers_for(const std::vector<FleetTarget> &targets, std::size_t workers)
{
    const std::size_t keys = key_count(targets);
    return workers == 0 || workers > keys ? keys : workers;
}

struct Span {
    long start = -1;
    long end = -1;
};

class VirtualFleet {
public:
    VirtualFleet(const std::vector<FleetTarget> &targets, const std::vector<long> &lengths, std::size_t workers)
        : spans(targets.size()), targets_(targets), lengths_(lengths), workers_(workers_for(targets, workers)),
          started_(targets.size(), false)
    {
    }

    // The fake job: it tells its progress, then takes its length of the
    // virtual clock; it gives its target's name.
    std::string job(std::size_t i, FleetProgress &progress)
    {
        progress.tell("reading");
        std::unique_lock<std::mutex> hold(lock_);
        if (busy_[targets_[i].port_key]++ > 0)
            overlapped = true;
        started_[i] = true;
        most_running = std::max(most_running, ++running_);
        spans[i].start = now_;
        const long wake = now_ + lengths_[i];
        wakes_[i] = wake;
        advance();
        while (now_ < wake && !stuck) {
            if (woken_.wait_for(hold, STUCK_AFTER) == std::cv_status::timeout)
                stuck = true;
        }
        spans[i].end = now_;
        wakes_.erase(i);
        --busy_[targets_[i].port_key];
        --running_;
        advance();
        return targets_[i].name;
    }

    long now() const { return now_; }

    std::vector<Span> spans;
    bool overlapped = false;
    bool stuck = false;
    std::size_t most_running = 0;

private:
    bool startable() const
    {
        if (running_ >= workers_)
            return false;
        for (std::size_t i = 0; i < targets_.size(); ++i) {
            auto busy = busy_.find(targets_[i].port_key);
            if (!started_[i] && (busy == busy_.end() || busy->second == 0))
                return true;
        }
        return false;
    }

    // Under the lock: on to the next wake when nothing else can happen first.
    void advance()
    {
        if (wakes_.empty() || startable())
            return;
        long next = -1;
        for (const auto &w : wakes_) {
            if (w.second <= now_)
                return;   // a job that is due has yet to end
            if (next < 0 || w.second < next)
                next = w.second;
        }
        now_ = next;
        woken_.notify_all();
    }

    const std::vector<FleetTarget> &targets_;
    const std::vector<long> &lengths_;
    std::size_t workers_;
    std::mutex lock_;
    std::condition_variable woken_;
    long now_ = 0;
    std::size_t running_ = 0;
    std::vector<bool> started_;
    std::map<std::size_t, long> wakes_;      // running jobs, by index
    std::map<std::string, int> busy_;        // running jobs per key
};

// Records what was told, and whether two lines were ever told at once.
class ProgressRecord : public FleetProgressSink {
public:
    void told(const std::string &target, const std::string &text) override
    {
        if (inside_++ > 0)
            crossed = true;
        lines.push_back(target + ": " + text);
        --inside_;
    }

    std::vector<std::string> lines;
    bool crossed = false;

private:
    std::atomic<int> inside_{0};
};

struct FleetRun {
    std::vector<std::string> results;
    std::vector<Span> spans;
    long took = 0;
    bool overlapped = false;
    std::size_t most_running = 0;
    std::vector<std::string> progress;
    bool progress_crossed = false;
};

FleetRun run_virtual(const std::vector<FleetTarget> &targets, const std::vector<long> &lengths, std::size_t workers)
{
    VirtualFleet fleet(targets, lengths, workers);
    ProgressRecord record;
    FleetRun run;
    run.results = fleet_results<std::string>(
        targets, workers, [&fleet](std::size_t i, FleetProgress &p) { return fleet.job(i, p); }, record);
    EXPECT_FALSE(fleet.stuck) << "a target that could start was left waiting";
    run.spans = fleet.spans;
    run.took = fleet.now();
    run.overlapped = fleet.overlapped;
    run.most_running = fleet.most_running;
    run.progress = record.lines;
    run.progress_crossed = record.crossed;
    return run;
}

std::vector<std::string> names_of(const std::vector<FleetTarget> &targets)
{
    std::vector<std::string> names;
    for (const FleetTarget &t : targets)
        names.push_back(t.name);
    return names;
}

// The time of the longest key: what a run with a worker per key takes.
long longest_key(const std::vector<FleetTarget> &targets, const std::vector<long> &lengths)
{
    std::map<std::string, long> per_key;
    long longest = 0;
    for (std::size_t i = 0; i < targets.size(); ++i)
        longest = std::max(longest, per_key[targets[i].port_key] += lengths[i]);
    return longest;
}

TEST(FleetRun, KeepsEachPortToOneJob)
{
    const FleetTarget usb1 = fleet_target("Front", TARGET_USB, "USB001");
    const FleetTarget usb2 = fleet_target("Back", TARGET_USB, "USB002");
    const FleetTarget usb1_again = fleet_target("Front again", TARGET_USB, "usb001");
    const FleetTarget com6 = fleet_target("Counter", TARGET_SERIAL, "COM6");
    const FleetTarget alias = fleet_target("Counter alias", TARGET_SERIAL, "COM6");
    const FleetTarget com7 = fleet_target("Till", TARGET_SERIAL, "COM7");
    const FleetTarget none = fleet_target("Parallel", TARGET_UNSUPPORTED, "LPT1:");
    EXPECT_EQ(usb1.name, "Front");
    EXPECT_NE(usb1.port_key, usb2.port_key);
    EXPECT_EQ(usb1.port_key, usb1_again.port_key);
    EXPECT_EQ(com6.port_key, alias.port_key);
    EXPECT_NE(com6.port_key, com7.port_key);
    EXPECT_NE(com6.port_key, usb1.port_key);
    EXPECT_NE(fleet_target("COM6 on USB", TARGET_USB, "COM6").port_key, com6.port_key);
    const std::set<std::string> keys = {usb1.port_key, usb2.port_key, com6.port_key, com7.port_key, none.port_key};
    EXPECT_EQ(keys.size(), 5u);
    EXPECT_NE(fleet_target("Parallel 2", TARGET_UNSUPPORTED, "LPT1:").port_key, none.port_key);
}

// Eighteen printers, one silent on a serial port, one late over USB: with
// a worker per port the run takes what its slowest port takes.
TEST(FleetRun, ASlowPrinterCostsOnlyItsOwnTime)
{
    std::vector<FleetTarget> targets;
    std::vector<long> lengths;
    for (int i = 0; i < 12; ++i) {
        targets.push_back(fleet_target("USB " + std::to_string(i), TARGET_USB, ""));
        lengths.push_back(i == 5 ? 2500 : 300);
    }
    for (int i = 0; i < 6; ++i) {
        targets.push_back(fleet_target("COM " + std::to_string(i), TARGET_SERIAL, "COM" + std::to_string(i)));
        lengths.push_back(i == 2 ? 9000 : 1500);
    }
    const FleetRun run = run_virtual(targets, lengths, 0);
    EXPECT_EQ(run.results, names_of(targets));
    EXPECT_EQ(run.took, 9000);
    EXPECT_EQ(run.most_running, 7u);
    // The USB printers take turns, in their order, the late one its own time.
    long usb_free = 0;
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(run.spans[i].start, usb_free) << targets[i].name;
        usb_free = run.spans[i].end;
    }
    EXPECT_EQ(usb_free, 11 * 300 + 2500);
    for (std::size_t i = 12; i < targets.size(); ++i)
        EXPECT_EQ(run.spans[i].start, 0) << targets[i].name;
}

TEST(FleetRun, OneWorkerRunsTheTargetsOneAfterAnotherInTheirOrder)
{
    const std::vector<FleetTarget> targets = {{"a", "COM1"}, {"b", "COM2"}, {"c", "usb"}, {"d", "COM1"}, {"e", "usb"}};
    const std::vector<long> lengths = {40, 7, 300, 1, 12};
    const FleetRun run = run_virtual(targets, lengths, 1);
    EXPECT_EQ(run.results, names_of(targets));
    long free_at = 0;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        EXPECT_EQ(run.spans[i].start, free_at) << targets[i].name;
        free_at = run.spans[i].end;
    }
    EXPECT_EQ(run.took, 360);
    EXPECT_EQ(run.most_running, 1u);
    EXPECT_EQ(run.progress, (std::vector<std::string>{"a: reading", "b: reading", "c: reading", "d: reading", "e: reading"}));
}

// Threads that will not start: the calling thread runs every job, in the
// targets' order, one at a time.
class NoThreads : public FleetThreads {
public:
    bool start(const std::function<void()> &) override
    {
        ++asked;
        return false;
    }
    int asked = 0;
};

TEST(FleetRun, ThreadsThatCannotStartLeaveEveryJobToTheCallingThread)
{
    const std::vector<FleetTarget> targets = {{"a", "COM1"}, {"b", "COM2"}, {"c", "usb"}, {"d", "COM3"}};
    ProgressRecord record;
    NoThreads threads;
    std::vector<std::size_t> order;
    run_fleet_on(threads, targets, 0, [&order](std::size_t i, FleetProgress &p) { order.push_back(i); p.tell("read"); },
                 record);
    EXPECT_EQ(threads.asked, 1);
    EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3}));
}

TEST(FleetRun, AnEmptyFleetEndsAtOnce)
{
    ProgressRecord record;
    int jobs = 0;
    run_fleet({}, 0, [&jobs](std::size_t, FleetProgress &) { ++jobs; }, record);
    EXPECT_EQ(jobs, 0);
}

// Over random fleets: results in order, never two jobs of one key at once,
// never more than the workers, each progress line whole and named after
// its target, and with a worker per key the time of the longest key.
TEST(FleetRun, KeepsItsRulesOverRandomFleets)
{
    std::mt19937 random(318);
    const std::vector<std::string> keys = {"usb", "COM1", "COM2", "COM3", "COM4"};
    for (int round = 0; round < 300; ++round) {
        std::vector<FleetTarget> targets;
        std::vector<long> lengths;
        const int count = std::uniform_int_distribution<int>(1, 14)(random);
        const std::size_t key_span = std::uniform_int_distribution<std::size_t>(1, keys.size())(random);
        for (int i = 0; i < count; ++i) {
            targets.push_back({"printer " + std::to_string(i),
                               keys[std::uniform_int_distribution<std::size_t>(0, key_span - 1)(random)]});
            lengths.push_back(std::uniform_int_distribution<long>(1, 1000)(random));
        }
        const std::size_t workers = std::uniform_int_distribution<std::size_t>(0, 4)(random);
        SCOPED_TRACE("round " + std::to_string(round) + ", workers " + std::to_string(workers));
        const FleetRun run = run_virtual(targets, lengths, workers);
        ASSERT_EQ(run.results, names_of(targets));
        ASSERT_FALSE(run.overlapped);
        for (std::size_t i = 0; i < targets.size(); ++i) {
            for (std::size_t j = i + 1; j < targets.size(); ++j) {
                const bool apart = run.spans[i].end <= run.spans[j].start || run.spans[j].end <= run.spans[i].start;
                ASSERT_TRUE(targets[i].port_key != targets[j].port_key || apart)
                    << targets[i].name << " and " << targets[j].name;
            }
        }
        const std::size_t allowed = workers_for(targets, workers);
        ASSERT_LE(run.most_running, allowed);
        if (allowed == key_count(targets)) {
            ASSERT_EQ(run.took, longest_key(targets, lengths));
        }
        ASSERT_FALSE(run.progress_crossed);
        std::vector<std::string> told = run.progress, expected;
        for (const FleetTarget &t : targets)
            expected.push_back(t.name + ": reading");
        std::sort(told.begin(), told.end());
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(told, expected);
    }
}

} // namespace
