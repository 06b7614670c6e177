// The window's side of each change: its progress dialog's template and bar,
// and the messages of the change's own steps.
#ifndef VX318UT_WINDOW_CHANGE_TABLE_H
#define VX318UT_WINDOW_CHANGE_TABLE_H

#include <windows.h>

#include "session/setting_id.h"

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
    ChangeTexts texts;
};

// The row of the change of a setting other than the address.
const ChangeSpec &change_spec(SettingId setting);

#endif
