#include "posix/cups_queues.h"
#include "posix/cups_requests.h"
#include "posix/queue_journal.h"
#include "posix/same_device.h"

const char QUEUE_JOURNAL_DIR[] = "/var/lib/vx318ut/stopped-queues";

namespace {

// Notes and stops a queue that was not stopped; *stopped_here says whether
// it was stopped now.
bool stop_noted(const std::string &dir, const std::string &device_path, const std::string &queue,
                bool *stopped_here, CupsError *error)
{
    bool stopped = false;
    if (!queue_is_stopped(queue, &stopped, error)) return false;
    if (stopped) return true;
    if (!journal_ready(dir, error) || !note_stopped(dir, queue, device_path, error)) return false;
    if (!stop_queue(queue, error)) {
        forget_stopped(dir, queue);
        return false;
    }
    *stopped_here = true;
    return true;
}

}  // namespace

// The device's own path is noted, so that a link to it that is gone by the
// next run still leads there.
QueueHold::QueueHold(const std::string &journal_dir, const std::string &device_path)
    : journal_dir_(journal_dir), device_path_(resolved_path(device_path))
{
}

QueueHold::~QueueHold()
{
    CupsError ignored;
    release(&ignored);
}

bool QueueHold::take(const std::vector<std::string> &queues, CupsError *error)
{
    for (const std::string &queue : queues) {
        bool stopped_here = false;
        if (!stop_noted(journal_dir_, device_path_, queue, &stopped_here, error)) {
            CupsError ignored;
            release(&ignored);
            return false;
        }
        if (stopped_here) stopped_.push_back(queue);
    }
    return true;
}

bool QueueHold::release(CupsError *error)
{
    bool all = true;
    for (const std::string &queue : stopped_) {
        CupsError failed;
        if (start_queue(queue, &failed)) {
            forget_stopped(journal_dir_, queue);
        } else if (all) {
            *error = failed;
            all = false;
        }
    }
    stopped_.clear();
    return all;
}

bool restart_queues_left_stopped(const std::string &journal_dir, const std::string &device_path,
                                 CupsError *error)
{
    std::vector<StoppedNote> notes;
    if (!stopped_notes(journal_dir, &notes, error)) return false;
    for (const StoppedNote &note : notes) {
        if (!same_device(note.device_path, device_path)) continue;
        bool stopped = false;
        CupsError failed;
        if (!queue_is_stopped(note.queue, &stopped, &failed) && failed.problem != CUPS_NO_QUEUE) {
            *error = failed;
            return false;
        }
        if (stopped && !start_queue(note.queue, error)) return false;
        forget_stopped(journal_dir, note.queue);
    }
    return true;
}
