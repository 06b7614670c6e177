// A command's work on several printers: one job per printer, run in
// parallel by the fleet runner, at most --jobs at once and never two on
// one port, with the report kept in the printers' order.
#ifndef VX318UT_CONSOLE_FLEET_JOBS_H
#define VX318UT_CONSOLE_FLEET_JOBS_H

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "console/options.h"

// Runs job(index) for each of queues and returns once all have ended. A
// job reports as if it ran alone: its lines of output and its printer's
// part are held back and written once the jobs before it are, while its
// progress and complaints go out at once under its queue's name.
void for_each_printer(const Options &options, const std::vector<std::string> &queues,
                      const std::function<void(std::size_t index)> &job);

#endif
