// Every setting read once over a link that is already checked, in id
// order, each told before its read and after it.
#ifndef VX318UT_SESSION_FILL_STEPS_H
#define VX318UT_SESSION_FILL_STEPS_H

#include "session/printer_link.h"
#include "session/session.h"

// With d NULL nothing is read. Through the port library, when the first
// status request brings no answer, or a later one nothing at all within
// USB_STATUS_BUDGET_MS, the printer is taken to be silent or gone and
// nothing more is asked. Counts the settings read in fill.settings_read.
void fill_in_order(DeviceLink *d, FillResult &fill, SessionView &view);

// Every setting told FILL_UNREAD, after values were read that the printer
// may not keep; fill forgets them.
void fill_unknown(FillResult &fill, SessionView &view);

#endif
