// The firmware check's decision for a USB change or reset, with its
// question to the user.
#ifndef VX318UT_SESSION_FIRMWARE_GATE_H
#define VX318UT_SESSION_FIRMWARE_GATE_H

#include "session/printer_link.h"
#include "session/session.h"

// 1 to go on. 0 with *stopped the result to end with: the user said no to
// going on with old firmware (FAILURE_DECLINED), or the firmware refused
// (FAILURE_REFUSED), after which AUTOSLEEP is read again into *autosleep.
int firmware_allows(DeviceLink &d, SessionView &view, SettingValue *autosleep, OperationResult *stopped);

#endif
