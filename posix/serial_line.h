// The serial connection's line settings on termios.
#ifndef VX318UT_POSIX_SERIAL_LINE_H
#define VX318UT_POSIX_SERIAL_LINE_H

#include <termios.h>

// t made the printer's line: 115200 baud, raw, 8 data bits, no parity,
// one stop bit, no flow control, the modem lines ignored, and reads that
// never wait on their own (poll times them). 0 when the speed is refused.
int termios_line_settings(termios *t);

#endif
