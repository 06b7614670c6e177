// What the platform says of a text on POSIX: the printer's bytes as the
// fleet's Windows machines show them, and an errno value in plain words.
#include "console/text.h"

#include "console/posix/errno_words.h"
#include "console/windows_1252.h"

std::string utf8_of_ansi(const std::string &ansi)
{
    return utf8_of_windows_1252(ansi);
}

std::string system_error_text(std::uint32_t error)
{
    return "system error " + std::to_string(error) + " (" + errno_words(static_cast<int>(error)) + ")";
}

std::string system_error_sentence(std::uint32_t error)
{
    return "System error code: " + std::to_string(error) + " (" + errno_words(static_cast<int>(error)) + ").";
}
