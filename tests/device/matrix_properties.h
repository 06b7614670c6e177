// What one case of the fault matrix did, and the rules that every case must
// keep against each operation's documented steps: the exact commands per
// port kind, the least pause after each, the whole budget of a reply that
// did not come, the progress reported and when, the outcome of a failed
// step, what a fill tells of each setting, and a silent USB printer asked
// no more.
#ifndef VX318UT_TESTS_DEVICE_MATRIX_PROPERTIES_H
#define VX318UT_TESTS_DEVICE_MATRIX_PROPERTIES_H

#include <cstdint>
#include <string>
#include <vector>

#include "session/session.h"
#include "session/settings_table.h"

using Bytes = std::vector<std::uint8_t>;

// The commands of the byte tables, as the wire carries them.
inline const Bytes W_STATUS = {0x1B, 0x69, 0x53};
inline const Bytes W_MODE = {0x1B, 0x69, 0x61, 0x01};
inline const Bytes W_VERSION = {0x55, 0x0E, 0x01};
inline const Bytes W_GATE = {0x55, 0x0E, 0x00};
inline const Bytes W_COMMIT = {0x55, 0x0D, 0x03};
inline const Bytes W_RESET = {0x55, 0x0D, 0x02};
inline const Bytes W_READ_AUTOSLEEP = {0x55, 0x0D, 0x86};
inline const Bytes W_READ_SHARED = {0x55, 0x0D, 0x88};
inline const Bytes W_SET_PIN_CODE = {0x55, 0x0D, 0x01};
inline const Bytes W_READ_PIN_CODE = {0x55, 0x0D, 0x81};
inline const Bytes W_READ_ADDRESS = {0x55, 0x0D, 0x84};

enum RunKind { RUN_READ, RUN_FILL, RUN_CHANGE, RUN_RESET };

struct Written {
    Bytes command;
    std::uint32_t sent_at;
    std::uint32_t done_at;  // when the last byte of its reply was taken, or sent_at
};

struct Told {
    int percent;
    std::uint32_t at;
};

struct FillTell {
    SettingId step;
    FillPhase phase;
};

// What the printer of a case does apart from the faults on the wire.
struct PrinterFacts {
    bool other_model;
    bool old_firmware;  // a version below 102: the user is asked
    bool goes_on;       // the user's answer
    bool gate_shut;
};

// The failures a change or the reset ends with, by the step that failed.
struct StepIds {
    Failure status;
    Failure model;
    Failure set;
    Failure readback;  // also the commit, and the reset command
    Failure refused;
    Failure unanswered;  // a reset that went through but nothing answered after it
};

struct CaseRecord {
    RunKind kind;
    int read_step;            // RUN_READ: the setting read
    std::string change;       // RUN_CHANGE: the change's name ("pin code", ...)
    bool usb;
    PrinterFacts printer;
    StepIds ids;
    int failing;              // the write whose exchange a fault fails, -1 for none
    int unanswered_status;    // a status request that no byte answered, -1 for none
    bool reply_kept_back;     // the fault kept the failing write's reply from coming whole in time
    std::vector<Written> written;
    std::vector<Told> progress;
    std::vector<FillTell> told;
    std::uint32_t start;
    std::uint32_t end;
    bool ran;                 // RUN_CHANGE, RUN_RESET: outcome holds what they gave
    OperationResult outcome;
};

// The rules a case broke, each as one line.
std::vector<std::string> broken_rules(const CaseRecord &r);

#endif
