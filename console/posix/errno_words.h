// errno values in the user's words, as the console's reports give them.
#ifndef VX318UT_CONSOLE_POSIX_ERRNO_WORDS_H
#define VX318UT_CONSOLE_POSIX_ERRNO_WORDS_H

#include <string>

#include "posix/device_printer.h"

// "permission denied", "no such file or directory"...; the number for one
// the table does not hold.
std::string errno_words(int error);

// Why a device of kind could not be opened, with what the user can do:
// "permission denied; add yourself to the dialout group".
std::string device_open_words(int error, DeviceKind kind);

#endif
