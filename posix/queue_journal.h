// The journal of stopped queues: one file per CUPS queue a run has stopped,
// named after the queue and holding the path of the device it was stopped
// for, written before the stop and removed once the queue runs again, so
// that a run killed in between leaves the next run on that device a note
// of what to start again. Notes are acted on only from a folder that no
// one but root and the user running may change.
#ifndef VX318UT_POSIX_QUEUE_JOURNAL_H
#define VX318UT_POSIX_QUEUE_JOURNAL_H

#include <string>
#include <vector>

#include "posix/cups_queues.h"

struct StoppedNote {
    std::string queue;
    std::string device_path;
};

// Whether the journal's folder can be written, made (with the folder above
// it) when it is missing.
bool journal_ready(const std::string &dir, CupsError *error);

// false when the note could not be written: then the queue may not be stopped.
bool note_stopped(const std::string &dir, const std::string &queue, const std::string &device_path,
                  CupsError *error);
void forget_stopped(const std::string &dir, const std::string &queue);

// The notes that pass every check (a queue's name, a regular file of root
// or the user running, one absolute path); none from a folder that others
// may change (then false, with the reason), none from a missing one.
bool stopped_notes(const std::string &dir, std::vector<StoppedNote> *notes, CupsError *error);

#endif
