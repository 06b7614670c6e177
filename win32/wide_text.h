// Names from outside (queue names, ports, paths) travel inside the programs
// as UTF-8 and reach Windows in UTF-16 through its wide calls: the ANSI calls
// turn every character outside the code page into "?", so that two names
// that differ only there would become one.
#ifndef VX318UT_WIN32_WIDE_TEXT_H
#define VX318UT_WIN32_WIDE_TEXT_H

#include <string>

// Both fail, leaving out untouched, on a sequence that is not valid in its
// encoding (a cut UTF-8 sequence, a lone surrogate): such a name cannot be
// kept whole, and a caller refuses it instead of passing a guess on.
bool wide_from_utf8(const char *text, std::wstring &out);
bool utf8_from_wide(const wchar_t *text, std::string &out);

#endif
