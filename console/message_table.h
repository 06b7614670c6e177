// The console's own words for what it says besides a failed operation:
// the shipped English texts, each as one line, never the resource
// module's.
#ifndef VX318UT_CONSOLE_MESSAGE_TABLE_H
#define VX318UT_CONSOLE_MESSAGE_TABLE_H

enum ConsoleMessage {
    MESSAGE_CHANGE_DONE,
    MESSAGE_CHANGE_DONE_SERIAL,
    MESSAGE_RESET_DONE,
    MESSAGE_RESET_DONE_SERIAL,
    MESSAGE_FIRMWARE_ASK,
    MESSAGE_CHANGE_UNSAVED,      // a failure after the set command went out
    MESSAGE_PIN_CODE_NOT_SENT,   // the PIN state was set, its code not
    MESSAGE_NO_DRIVER,
    MESSAGE_LEFT_ON_FILE,
    MESSAGE_NUMBER_RANGE,
    MESSAGE_DEVNAME_BAD_LENGTH,
    MESSAGE_DEVNAME_BAD_CHAR,
    MESSAGE_PIN_MISMATCH,
    MESSAGE_PIN_BAD_LENGTH,
    MESSAGE_PIN_BAD_CHAR,
    MESSAGE_COUNT
};

const char *console_message(ConsoleMessage message);

#endif
