// Where a setting stands in a fill, as its view is told.
#ifndef VX318UT_SESSION_FILL_PHASE_H
#define VX318UT_SESSION_FILL_PHASE_H

enum FillPhase {
    FILL_BEFORE,  // the setting's current value is unknown, its read is next
    FILL_READ,    // a value was read
    FILL_UNREAD,  // none was: the current value stays unknown
    FILL_REREAD,  // read again after a refused change: shown, the input kept
};

#endif
