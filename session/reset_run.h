// The factory reset over a link that its caller reached.
#ifndef VX318UT_SESSION_RESET_RUN_H
#define VX318UT_SESSION_RESET_RUN_H

#include "session/printer_link.h"
#include "session/session.h"

// From the status request on: serial, with every setting read again into
// out.reread between the reset and the commit, told through view (every
// setting told unknown again after a commit that fails); USB, after the
// firmware check, reading nothing again but AUTOSLEEP after a refusal.
OperationResult reset_over_link(DeviceLink &d, Clock &clock, SessionView &view, ResetResult &out);

#endif
