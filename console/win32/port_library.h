// The port library for a USB queue. A run with administrator rights (a
// fleet tool's, elevated or as SYSTEM) takes it from the system folder
// alone when users without those rights may write to the program's
// folder: a tgfilo.dll they left there would run with the run's rights.
#ifndef VX318UT_CONSOLE_WIN32_PORT_LIBRARY_H
#define VX318UT_CONSOLE_WIN32_PORT_LIBRARY_H

#include <string>

// EXIT_DONE once the library is loaded; else EXIT_QUEUE, with *error saying
// why.
int load_port_library(std::string *error);

#endif
