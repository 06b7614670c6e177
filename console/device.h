// The console's side of the printer operations: the session's reads,
// changes and reset of the queue opened, each between the queue's port
// switch and its restore, reported on the console instead of in dialogs.
#ifndef VX318UT_CONSOLE_DEVICE_H
#define VX318UT_CONSOLE_DEVICE_H

#include <string>

#include "console/setting_names.h"
#include "session/firmware_version.h"
#include "session/requests.h"

// What a read of one setting gave: its value, or the step that failed
// with its system error number.
struct Reading {
    SettingValue value;
    Failure failure;
    std::uint32_t error;
};

// Reads each setting whose flag is set, each as the read button of its
// page does.
void read_settings(const bool wanted[SETTING_COUNT], Reading out[SETTING_COUNT]);

// Reads every setting as the main window's opening read does: over serial
// on one connection. A port switch refused leaves every reading unread with
// the refusal as its failure. Gives how many were read.
int read_all_settings(Reading out[SETTING_COUNT]);

// The factory reset as its progress dialog runs it, with the port switch of
// a PORT_COM queue, progress on standard error and the firmware question
// answered by yes; then every value read again, on the reset's own
// connection over serial and by the opening read after a USB reset. A reset
// that failed or stopped, or that the printer answered nothing after,
// leaves the readings unread.
OperationResult reset_printer(bool yes, Reading out[SETTING_COUNT]);

// Runs the change of one setting as its progress dialog does, with the port
// switch of a PORT_COM queue, progress on standard error and the firmware
// question answered by --yes; its progress lines begin with line_prefix (the
// queue's name when a run has several).
ChangeResult change_setting(const ChangeRequest &request, bool yes, const std::string &line_prefix);

// The firmware's version, asked of a USB printer only.
VersionResult firmware_version(void);

// After a failed read: 1 when the printer answers the status request as
// another model than the driver's.
int other_model_answers(void);

#endif
