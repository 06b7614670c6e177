// Reads every setting of the printer once, in the order the printer is
// asked, into g_app: the whole-device read that opens its own connection,
// and the fill sequence that a factory reset also runs on its connection.
// Neither shows anything itself: what is shown, and where, is the caller's
// view, told before each read and after it.
#ifndef VX318UT_SETTINGS_FILL_H
#define VX318UT_SETTINGS_FILL_H

#include <windows.h>

#include "device/line.h"

// The settings in the order they are read.
enum FillStep {
    FILL_POWEROFF,
    FILL_CMDSYS,
    FILL_AUTOSLEEP,
    FILL_AUTOSLEEP_OFF,
    FILL_POWERSAVE,
    FILL_DEVNAME,
    FILL_PIN_STATE,
    FILL_FIND,
    FILL_ADDRESS,
    FILL_STEPS
};

enum FillPhase {
    FILL_BEFORE,  // the setting's current value is unknown, its read is next
    FILL_READ,    // a value was read and stored
    FILL_UNREAD,  // none was: the current value stays unknown
    FILL_REREAD,  // read again after a refused change: shown, the input kept
};

struct FillView {
    void (*tell)(void *context, FillStep step, FillPhase phase);
    void *context;
};

// On USB every read makes its own status request; when the first one
// brings no answer, the printer is taken to be silent and the rest is left
// unread rather than held up by eight more status budgets. On a serial port
// kind every read is an exchange on the line of serial, and without one, as
// on a port the program does not serve, nothing is read.
void fill_sequence(Line *serial, const FillView &view);

// Every setting unknown again, each display told so: after values were
// read that the printer may not keep.
void fill_unknown(const FillView &view);

// One serial connection for all nine reads, checked once and switched to
// commands once, with a plain COM queue on "FILE:" for exactly that time;
// on USB the reads of fill_sequence. A printer that does not answer leaves
// every value unknown. 0 when another run holds the printer: nothing was
// sent, g_app keeps its values and the view was told nothing.
int read_whole_device(const FillView &view);

#endif
