// Windows-1252, the ANSI code page of the fleet's Windows machines, in
// which the printers' texts are kept: on a system without that code page
// the same bytes read as the same characters.
#ifndef VX318UT_CONSOLE_WINDOWS_1252_H
#define VX318UT_CONSOLE_WINDOWS_1252_H

#include <string>

// The five bytes the code page leaves out (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// become the C1 controls of the same numbers, as Windows maps them.
std::string utf8_of_windows_1252(const std::string &bytes);

#endif
