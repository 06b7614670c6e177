// The console's side of the printer operations: the reads and changes the
// windows run, reported on the console instead of in dialogs.
#ifndef VX318UT_CONSOLE_DEVICE_H
#define VX318UT_CONSOLE_DEVICE_H

#include <windows.h>

#include <string>

#include "console/setting_names.h"
#include "settings/messages.h"
#include "settings/perform.h"
#include "state/app_state.h"

// What a read of one setting gave.
struct Reading {
    bool ok;
    DWORD number;          // numbers, choices and the PIN state
    char text[TEXT_MAX];   // the device name and address
    DWORD error;           // the failed step's system error code
};

// Reads each setting whose flag is set in wanted, each as the read button
// of its page does.
void read_settings(const bool wanted[SETTING_COUNT], Reading out[SETTING_COUNT]);

// Reads every setting as the main window's opening read does: over serial
// on one connection. A port switch refused leaves every reading unread with
// the refusal as its error. Gives how many were read.
int read_every_setting(Reading out[SETTING_COUNT]);

// The factory reset as its progress dialog runs it, with the port switch of
// a PORT_COM queue, progress on standard error and the firmware question
// answered by yes; then every value read again, on the reset's own
// connection over serial and by the opening read after a USB reset. A reset
// that failed or stopped, or that the printer answered nothing after,
// leaves the readings unread.
ChangeOutcome reset_printer(bool yes, Reading out[SETTING_COUNT]);

// A new value checked by check_setting_value.
struct NewValue {
    int setting;
    DWORD number;
    char text[TEXT_MAX];
};

// Runs the change of one setting as its progress dialog does, with the port
// switch of a PORT_COM queue, progress on standard error and the firmware
// question answered by yes; its progress lines begin with line_prefix (the
// queue's name when a run has several). pin_code is the code for state 0,
// else unused; the copy in g_app is wiped before this returns. A failed
// change of the PIN state leaves g_app.pin_state_current 0 when the state
// was set and confirmed before a later step failed.
ChangeOutcome change_setting(const NewValue &value, const char *pin_code, bool yes, const std::string &line_prefix);

// After a failed read: 1 when the printer answers the status request as
// another model than the driver's.
int other_model_answers(void);

#endif
