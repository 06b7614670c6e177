#include "console/message_table.h"

namespace {

const char *const MESSAGES[] = {
    "The setting has been changed.",
    "The setting has been changed and saved in the printer.",
    "The printer has been reset to its factory settings.",
    "The printer has been reset to its factory settings.",
    "The printer's firmware version could not be confirmed as one that accepts this change.",
    "The new value may have reached the printer without being stored: switch the printer off and on, then make "
    "the change again.",
    "The printer now asks for a PIN code and still holds its old code.",
    "The VX-318 printer driver is not installed. Install the driver, then start this utility again.",
    "The printer queue was left on FILE: by another run. Nothing was sent. Run the program as an administrator, "
    "or set the queue's own port again.",
    "The value must be a whole number from 0 to 255.",
    "The device name must be 1 to 12 characters long.",
    "The device name may hold only letters, digits, spaces and the ASCII punctuation characters.",
    "The two PIN codes you typed differ. Please enter the PIN code again.",
    "The PIN code must be 4 to 8 characters long.",
    "The PIN code may hold only the digits 0 to 9 and the letters A to Z and a to z.",
};

static_assert(sizeof MESSAGES / sizeof *MESSAGES == MESSAGE_COUNT, "one text per message");

}  // namespace

const char *console_message(ConsoleMessage message)
{
    return MESSAGES[message];
}
