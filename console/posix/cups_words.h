// What went wrong with CUPS or the journal of stopped queues, in words.
#ifndef VX318UT_CONSOLE_POSIX_CUPS_WORDS_H
#define VX318UT_CONSOLE_POSIX_CUPS_WORDS_H

#include <string>

#include "posix/cups_queues.h"

std::string cups_error_words(const CupsError &error);

#endif
