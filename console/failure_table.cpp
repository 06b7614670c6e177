#include "console/failure_table.h"

#include "console/report.h"
#include "console/text.h"

namespace {

// A change's three steps on the printer, each with its own words.
struct ChangeWords {
    const char *set;       // the set command was not written
    const char *readback;  // the read-back brought nothing, or the commit was not written
    const char *mismatch;  // the read-back differs
};

// The power save and discoverability settings share one item and one
// wording.
const ChangeWords CHANGE_WORDS[] = {
    {"The power-off time cannot be sent to the printer.",
     "The power-off time cannot be read back from the printer.",
     "The printer did not take the new power-off time."},
    {"The command system cannot be sent to the printer.",
     "The command system cannot be read back from the printer.",
     "The printer did not take the new command system."},
    {"The auto sleep time cannot be sent to the printer.",
     "The auto sleep time cannot be read back from the printer, or the change cannot be completed.",
     "The printer did not take the new auto sleep time."},
    {"The auto sleep off setting cannot be sent to the printer.",
     "The auto sleep off setting cannot be read back from the printer, or the change cannot be completed.",
     "The printer did not take the new auto sleep off setting."},
    {"The setting cannot be sent to the printer.",
     "The setting cannot be read back from the printer, or the change cannot be completed.",
     "The printer did not take the new setting."},
    {"The device name cannot be sent to the printer.",
     "The device name cannot be read back from the printer, or the change cannot be completed.",
     "The printer did not take the new device name."},
    {"The PIN code setting cannot be sent to the printer.",
     "The PIN code setting cannot be read back from the printer, or the change cannot be completed.",
     "The printer did not take the new PIN code setting."},
    {"The setting cannot be sent to the printer.",
     "The setting cannot be read back from the printer, or the change cannot be completed.",
     "The printer did not take the new setting."},
};


static_assert(sizeof CHANGE_WORDS / sizeof *CHANGE_WORDS == CHANGEABLE_COUNT, "one row per changeable setting");

const char READ_FAILED[] = "The setting cannot be read from the printer. Check that it is switched on and connected.";

// Words that do not depend on the operation, or nullptr.
const char *common_words(Failure failure)
{
    switch (failure) {
    case FAILURE_OPEN:
        return "The serial port cannot be opened.";
    case FAILURE_READ_LINE:
        return "The serial port's settings cannot be read.";
    case FAILURE_PARSE_MODE:
        return "The serial port's settings cannot be built.";
    case FAILURE_WRITE_LINE:
        return "The serial port's settings cannot be changed.";
    case FAILURE_READ_TIMEOUTS:
        return "The serial port's time-outs cannot be read.";
    case FAILURE_WRITE_TIMEOUTS:
        return "The serial port's time-outs cannot be set.";
    case FAILURE_STATUS:
        return "The printer does not answer. Check that it is switched on and connected.";
    default:
        return nullptr;
    }
}

// The port refused before anything was sent: the same words for every
// operation, never with a number.
const char *refusal_words(Failure failure)
{
    switch (failure) {
    case FAILURE_PORT_UNSUPPORTED:
        return "The settings cannot be read: the printer's port is neither a USB nor a COM port.";
    case FAILURE_PORT_BUSY:
        return "The printer is in use by another program. Nothing was sent to it; try again when that program is "
               "done.";
    case FAILURE_LOCK_OTHER_USER:
        return "The printer is held by another user: a program that is not this utility holds its lock. Nothing "
               "was sent to it.";
    case FAILURE_JOURNAL_UNWRITABLE:
        return "The queue's switch to FILE: cannot be noted in HKEY_LOCAL_MACHINE\\SOFTWARE\\vx318ut\\Switched "
               "queues, so nothing was sent. Run as an administrator, who must delete that key if others may "
               "write it.";
    default:
        return nullptr;
    }
}

const char *change_words(SettingId setting, Failure failure)
{
    const ChangeWords &words = CHANGE_WORDS[static_cast<int>(setting) < CHANGEABLE_COUNT ? setting : SETTING_POWERSAVE];
    switch (failure) {
    case FAILURE_SET:
        return words.set;
    case FAILURE_READBACK:
        return words.readback;
    case FAILURE_MISMATCH:
        return words.mismatch;
    case FAILURE_REFUSED:
        return "The change was stopped: the printer's firmware does not accept it. The printer keeps its setting.";
    default:
        return nullptr;
    }
}

const char *reset_words(Failure failure)
{
    switch (failure) {
    case FAILURE_SET:
    case FAILURE_READBACK:
    case FAILURE_MISMATCH:
        return "The printer cannot be reset to its factory settings.";
    case FAILURE_REFUSED:
    case FAILURE_DECLINED:
        return "The factory reset was stopped: the printer's firmware does not accept it.";
    case FAILURE_UNANSWERED:
        return "The printer did not answer after the reset was sent: it may not have been reset. Check that it is "
               "switched on and connected, then reset it again.";
    default:
        return nullptr;
    }
}

// The words of a failure that a system error number may follow.
const char *numbered_words(ConsoleOperation operation, SettingId setting, Failure failure)
{
    if (failure == FAILURE_MODEL)
        return "The printer on this port is not a VX-318.";
    // A read says the same whichever step of it failed.
    if (operation == OPERATION_READ)
        return READ_FAILED;
    const char *words = common_words(failure);
    if (words == nullptr)
        words = operation == OPERATION_CHANGE ? change_words(setting, failure) : reset_words(failure);
    return words != nullptr ? words : READ_FAILED;
}

}  // namespace

bool refused_before_sending(Failure failure)
{
    return refusal_words(failure) != nullptr;
}

std::string failure_message(ConsoleOperation operation, SettingId setting, Failure failure,
                            std::uint32_t system_error)
{
    const char *refused = refusal_words(failure);
    if (refused != nullptr)
        return refused;
    // The question was answered by the console's rule, not by the printer.
    if (operation == OPERATION_CHANGE && failure == FAILURE_DECLINED)
        return "The change was stopped at the firmware question. The printer keeps its setting.";
    const std::string words = numbered_words(operation, setting, failure);
    if (system_error == 0)
        return words;
    return words + " " + system_error_sentence(system_error);
}

int failure_exit_code(Failure failure)
{
    switch (failure) {
    case FAILURE_NONE:
        return EXIT_DONE;
    case FAILURE_MODEL:
    case FAILURE_PORT_UNSUPPORTED:
    case FAILURE_JOURNAL_UNWRITABLE:
        return EXIT_QUEUE;
    case FAILURE_PORT_BUSY:
    case FAILURE_LOCK_OTHER_USER:
        return EXIT_BUSY;
    default:
        return EXIT_PRINTER;
    }
}
