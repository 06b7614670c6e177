// The PIN code for pin=on: one line from standard input, or typed twice,
// hidden, at the console. Never from the command line.
#ifndef VX318UT_CONSOLE_PIN_ENTRY_H
#define VX318UT_CONSOLE_PIN_ENTRY_H

#include "session/requests.h"

// The longest line kept, with its end.
enum { PIN_LINE_SIZE = SESSION_TEXT_SIZE };

enum PinEntry {
    PIN_ENTERED,
    PIN_NONE,        // no line at all: the input was empty or closed
    PIN_MISMATCH,    // the second entry differs from the first
    PIN_BAD_LENGTH,  // an empty line, too short or too long
    PIN_BAD_CHAR,
};

// Reads one line without its line end into out; 0 at the end of input.
typedef int (*PinLineReader)(void *context, char out[PIN_LINE_SIZE]);

// One line, without its line end, from a source of single bytes: read_byte
// gives 1 with the next byte, 0 at the end of input or on a failure. At
// most PIN_LINE_SIZE - 1 bytes are kept; 0 when no byte came at all.
typedef int (*PinByteReader)(void *context, char *c);
int pin_line_from(PinByteReader read_byte, void *context, char out[PIN_LINE_SIZE]);

// The prompt before line number prompt (from 0) at a console or terminal.
const char *pin_prompt(int prompt);

// Takes the code through read, once or twice; every copy but the one in
// pin is wiped, and pin too unless PIN_ENTERED is given.
PinEntry take_pin_code(PinLineReader read, void *context, bool twice, char pin[PIN_LINE_SIZE]);

// From standard input: twice with prompts and no echo at a console (a
// terminal), once from a pipe or file. The prompts go to the console's
// screen, where the one who types sees them whatever standard error is.
PinEntry read_pin_code(char pin[PIN_LINE_SIZE]);

// Whether standard input is a pipe still open that holds nothing yet: the
// read would wait, with nobody told, for whatever writes to it.
bool pin_input_waits(void);

// The run may end while the code is typed (Ctrl+C, from another thread):
// the console gets its echo back, as the user's next command needs it.
void pin_entry_may_end(void);

#endif
