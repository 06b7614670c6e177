// One change as it runs over a link that its caller reached: what it
// learns, and what a PIN code passes through on its way.
#ifndef VX318UT_SESSION_CHANGE_RUN_H
#define VX318UT_SESSION_CHANGE_RUN_H

#include "core/commands.h"
#include "session/printer_link.h"
#include "session/session.h"

// What a change learns. The current value is learned only after a
// read-back that matched exactly.
struct ChangeLearned {
    SettingValue current;
    SettingValue autosleep;  // read again after a refusal
    bool set_sent;           // a set command was handed to the line
};

// What a PIN code passes through on its way to the printer and back. They
// belong to the run rather than to the exchange, so that whoever runs a
// change can see that none of them holds the code once it has ended.
struct PinBuffers {
    unsigned char command[COMMAND_MAX];
    unsigned char arriving[TEXT_REPLY_MAX];
    unsigned char reply[TEXT_REPLY_SIZE];
};

struct ChangeRun {
    DeviceLink *d;
    Clock *clock;
    SessionView *view;
    const ChangeRequest *request;
    ChangeLearned learned;
    PinBuffers pin;
};

// The change of run.request's setting from the status request on: on a
// serial connection set up by its opener (progress 30 after the request),
// through the port library with the firmware check first where the
// setting takes one.
OperationResult run_setting_change(ChangeRun &run);

// The whole change of run.request over target, the serial device opened
// (progress 10 and 20) and closed again around it; run.d points at the
// link while it runs. The run's PIN buffers are the caller's to look at.
OperationResult change_on_target(PrinterPlatform &platform, const Target &target, ChangeRun &run);

// The part of a change after its checks, by the setting's shape:
// FAILURE_NONE, or the step that failed.
Failure send_setting_value(ChangeRun &run);

#endif
