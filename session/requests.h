// What a front end asks of the printer and what it gets back: one request
// and one result per operation, with nothing passing through any record
// beside them.
#ifndef VX318UT_SESSION_REQUESTS_H
#define VX318UT_SESSION_REQUESTS_H

#include <cstdint>

#include "session/outcome.h"
#include "session/setting_id.h"

enum { SESSION_TEXT_SIZE = 260 };

// How the program reaches the printer of a queue.
enum TargetKind {
    TARGET_USB,          // through the port library
    TARGET_SERIAL,       // a serial device the platform opens
    TARGET_UNSUPPORTED,  // a port of no kind the program serves: nothing is sent
};

// The printer an operation is for: how it is reached and the model code
// its driver reports, which the printer's status must match.
struct Target {
    TargetKind kind;
    std::uint32_t model_code;
};

// A setting's value: a number for the byte settings, a text for the name
// and the address. Neither means anything unless known.
struct SettingValue {
    bool known;
    std::uint32_t number;
    char text[SESSION_TEXT_SIZE];
};

// A change of one setting. The new value is a number, or the name's text;
// a PIN state of 0 ("a PIN code is set") sends pin_code too. The request
// is the one place the code lives: it cannot be copied, and its texts are
// wiped when it ends, however the change ended.
struct ChangeRequest {
    SettingId setting;
    std::uint32_t number;
    char text[SESSION_TEXT_SIZE];
    char pin_code[SESSION_TEXT_SIZE];

    explicit ChangeRequest(SettingId which);
    ~ChangeRequest();
    ChangeRequest(const ChangeRequest &) = delete;
    ChangeRequest &operator=(const ChangeRequest &) = delete;
};

// Copies text into one of a request's fields, cut to fit; 0 when it did
// not fit whole (the field is then wiped).
int set_request_text(char field[SESSION_TEXT_SIZE], const char *text);

struct ReadResult {
    OperationResult result;
    SettingValue value;
};

// Every setting read once, in id order.
struct FillResult {
    int settings_read;
    SettingValue values[SETTING_COUNT];
};

struct ChangeResult {
    OperationResult result;
    // The setting's value after a read-back that matched exactly (for the
    // name: the name sent); unknown otherwise.
    SettingValue current;
    // AUTOSLEEP read again after the firmware refused the change.
    SettingValue autosleep;
};

struct ResetResult {
    OperationResult result;
    // On a serial port every setting is read again between the reset and
    // its commit, and told as it is read; unknown after a failed commit.
    FillResult reread;
    // AUTOSLEEP read again after the firmware refused the reset.
    SettingValue autosleep;
};

#endif
