// The console's commands. Each reports through console/report.h and
// returns when its work is done; the exit code is the report's.
#ifndef VX318UT_CONSOLE_COMMANDS_H
#define VX318UT_CONSOLE_COMMANDS_H

#include "console/options.h"

// list, get and reset: console/read_commands.cpp.
void command_list(const Options &options);
void command_get(const Options &options);
void command_reset(const Options &options);

// set: console/set_command.cpp.
void command_set(const Options &options);

// save, diff and apply: console/profile_commands.cpp.
void command_save(const Options &options);
void command_diff(const Options &options);
void command_apply(const Options &options);

// inventory: console/inventory_command.cpp.
void command_inventory(const Options &options);

#endif
