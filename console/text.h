// Texts between the system's code page, the UTF-8 every text of the
// console's report is in, and a console that must not take a printer's
// bytes for line ends or terminal commands.
#ifndef VX318UT_CONSOLE_TEXT_H
#define VX318UT_CONSOLE_TEXT_H

#include <cstddef>
#include <cstdint>
#include <string>

// The printer's texts are bytes of the ANSI code page of the fleet's
// Windows machines, Windows-1252: the same printer reads the same
// everywhere. On Windows the system's own code page converts them.
std::string utf8_of_ansi(const std::string &ansi);

// Control characters (below space, DEL, and the C1 controls U+0080 to
// U+009F of UTF-8) as \xNN, everything else as it is: a name from the
// system on one line of its own, which no terminal takes for a command.
std::string without_controls(const std::string &text);

// What each line of a run on several queues begins with: the queue's name;
// nothing when the run has one queue.
std::string queue_line_prefix(const std::string &queue, size_t queues);

// The system's words for an error code, in UTF-8: "system error code 5
// (Access is denied.)".
std::string system_error_text(std::uint32_t error);

// The sentence a failure's message ends with for the platform's error
// number: "System error code: 5." on Windows, and the errno's words beside
// it on POSIX.
std::string system_error_sentence(std::uint32_t error);

// Every byte outside printable ASCII (space to ~) as \xNN: a printer's
// text on one line of its own, whatever bytes it holds.
std::string escaped(const std::string &text);

// A Unicode code point's UTF-8 bytes at the end of out.
void append_utf8(std::string *out, unsigned long code);

// Copies at most size - 1 bytes of text into out, always ending it.
void copy_text(char *out, const char *text, std::size_t size);

#endif
