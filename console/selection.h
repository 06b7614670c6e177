// The printers a command works on: those named, or with --all every one
// the program serves, and among them, with --address or --name, only
// those whose printer holds that address or device name.
#ifndef VX318UT_CONSOLE_SELECTION_H
#define VX318UT_CONSOLE_SELECTION_H

#include <string>
#include <vector>

#include "console/options.h"

// Each queue's printer is asked for its address and name first (nothing
// else is sent). Every selector must match exactly one printer: one that
// matches none or several is reported, naming what each printer held, and
// nothing is chosen. False once a fault has been reported.
bool printers_of(const Options &options, const std::vector<std::string> &named, std::vector<std::string> *queues);

// The one printer of save and set: the queue at options.words[1], or with
// --all the one --address or --name chooses. False once a fault has been
// reported; what names the command's work in the usage error.
bool one_printer_of(const Options &options, const std::string &what, std::string *queue);

#endif
