// What one row of the window's change table says: the progress dialog's
// template and bar, the messages of its steps and where g_app keeps its
// values. Only the change runner, the progress dialog and the reset
// include this.
#ifndef VX318UT_SETTINGS_CHANGE_H
#define VX318UT_SETTINGS_CHANGE_H

#include <windows.h>

#include "settings/perform.h"

// The messages of a change's own steps: its set command not written, its
// read-back brought nothing whole (or its commit not written), and a
// read-back that differs.
struct ChangeTexts {
    UINT set;
    UINT readback;
    UINT mismatch;
};

struct ChangeSpec {
    const char *template_name;
    int progress_bar;
    bool handles_all_codes;     // else only progress, failed and done
    void (*mark_unknown)(void); // on WORKER_FAILED; NULL marks nothing
    ChangeTexts texts;
    DWORD *pending;             // NULL for the texts
    DWORD *current;
};

// The row of a change.
const ChangeSpec &change_spec(Change change);

#endif
