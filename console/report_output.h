// Where the report's words go, as each platform has it: a lock that keeps
// a report call whole while a run's end comes from another thread, and
// UTF-8 text on standard output or error.
#ifndef VX318UT_CONSOLE_REPORT_OUTPUT_H
#define VX318UT_CONSOLE_REPORT_OUTPUT_H

#include <cstdio>
#include <string>

// The lock is never deleted: an interruption may come while the program's
// statics are going.
void report_lock_take(void);
void report_lock_give(void);

void put_text(std::FILE *stream, const std::string &text);

// What, written before a line's "\n", ends it with CR LF in a file or a
// pipe: nothing where standard output's text mode adds the CR itself.
extern const char CR_BEFORE_NEWLINE[];

#endif
