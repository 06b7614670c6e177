// The pages as an operation's view: each setting that a fill or a refusal
// tells reaches the main window as a sent WM_FILL, and from it the
// setting's page, so that an operation on a worker thread stores and shows
// the value through the window's own thread, which carries the message out
// while it waits in a modal loop.
#ifndef VX318UT_WINDOW_PAGES_VIEW_H
#define VX318UT_WINDOW_PAGES_VIEW_H

#include <windows.h>

#include "session/session.h"

// Sent to the main window or a page: wparam is a SettingId (of the page),
// lparam a SettingTold.
const UINT WM_FILL = WM_APP + 1;

struct SettingTold {
    FillPhase phase;
    const SettingValue *value;
};

// Shows no progress and asks nothing.
class PagesView : public SessionView {
public:
    void progress(int) override {}
    bool go_on_with_old_firmware() override { return false; }
    void told(SettingId setting, FillPhase phase, const SettingValue &value) override;
};

#endif
