// How an operation on the printer ended, as codes: a front end chooses the
// words (the window its resource strings, the console its own table).
#ifndef VX318UT_SESSION_OUTCOME_H
#define VX318UT_SESSION_OUTCOME_H

#include <cstdint>

// An operation's end. The numbers are the progress dialog's worker codes.
enum Outcome {
    OUTCOME_FAILED = 11,
    OUTCOME_STOPPED = 12,       // the firmware check or the user said no
    OUTCOME_DONE = 100,
    OUTCOME_DONE_SERIAL = 101,  // done over a serial port, which tells the user more
};

// Which step ended an operation that failed or stopped.
enum Failure {
    FAILURE_NONE,
    // Opening the serial device: each step of its set-up.
    FAILURE_OPEN,
    FAILURE_READ_LINE,
    FAILURE_PARSE_MODE,
    FAILURE_WRITE_LINE,
    FAILURE_READ_TIMEOUTS,
    FAILURE_WRITE_TIMEOUTS,
    // The printer.
    FAILURE_STATUS,     // the status request brought no whole answer
    FAILURE_MODEL,      // another model answered
    FAILURE_READ,       // a setting's read brought no whole reply
    FAILURE_SET,        // a set command (or the reset's command or commit) not written
    FAILURE_READBACK,   // the read-back brought no whole reply, or the commit not written
    FAILURE_MISMATCH,   // the read-back differs from what was sent
    FAILURE_REFUSED,    // the firmware check refused the change or the reset
    FAILURE_DECLINED,   // the user answered no to the firmware question
    FAILURE_UNANSWERED, // nothing answered the read after a reset
    // The port, before anything is sent.
    FAILURE_PORT_UNSUPPORTED,  // the queue's port is of no kind the program serves
    FAILURE_PORT_BUSY,         // another run holds the printer
    FAILURE_LOCK_OTHER_USER,   // another account's process holds its lock
    FAILURE_JOURNAL_UNWRITABLE // the port switch could not be noted
};

struct OperationResult {
    Outcome outcome;
    Failure failure;             // FAILURE_NONE when done
    std::uint32_t system_error;  // the platform's error number of the failed step; 0 for none
    // A failure after a set command was handed over: the printer may hold
    // the new value without its commit.
    bool unsaved;
};

#endif
