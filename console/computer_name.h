// This machine's name, for the names of backup files.
#ifndef VX318UT_CONSOLE_COMPUTER_NAME_H
#define VX318UT_CONSOLE_COMPUTER_NAME_H

#include <string>

// UTF-8; "computer" when the system does not say.
std::string computer_name(void);

#endif
