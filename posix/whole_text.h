// Text from outside the program (the spooler, the journal) kept only when
// it is valid UTF-8 with no control character, as the program passes it on.
#ifndef VX318UT_POSIX_WHOLE_TEXT_H
#define VX318UT_POSIX_WHOLE_TEXT_H

#include <string>

bool is_whole_text(const std::string &text);

#endif
