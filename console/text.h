// Texts between the system's code page, UTF-8 for JSON, and a console
// that must not take a printer's bytes for line ends or terminal commands.
#ifndef VX318UT_CONSOLE_TEXT_H
#define VX318UT_CONSOLE_TEXT_H

#include <string>

// Windows and the printer give texts in the system's code page (ANSI).
std::string utf8_of_ansi(const std::string &ansi);

// Control bytes (below space, and DEL) as \xNN, everything else as it is:
// a name from the system on one line of its own.
std::string without_controls(const std::string &text);

// Every byte outside printable ASCII (space to ~) as \xNN: a printer's
// text on one line of its own, whatever bytes it holds.
std::string escaped(const std::string &text);

#endif
