// The few IPP requests the glue makes of the CUPS server, each with its
// failure told as a code. No request ever asks for a password: one the
// server wants fails as not allowed, so an unattended run never waits at a
// prompt.
#ifndef VX318UT_POSIX_CUPS_REQUESTS_H
#define VX318UT_POSIX_CUPS_REQUESTS_H

#include <string>

#include "posix/cups_queues.h"

// Whether the queue is stopped now.
bool queue_is_stopped(const std::string &queue, bool *stopped, CupsError *error);

// Pause-Printer (stop) or Resume-Printer (start) of the queue.
bool stop_queue(const std::string &queue, CupsError *error);
bool start_queue(const std::string &queue, CupsError *error);

// Whether a name is one CUPS gives a queue: 1 to 127 bytes of UTF-8, no
// space, control character, slash, backslash, quote, question mark or #.
bool is_queue_name(const std::string &name);

#endif
