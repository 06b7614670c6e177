// What a fill tells, stored into g_app before the window's view is told.
#ifndef VX318UT_SETTINGS_APP_FILL_H
#define VX318UT_SETTINGS_APP_FILL_H

#include "session/session.h"
#include "settings/fill.h"

// Before a read the setting's value in g_app is unknown (the placeholder
// for a text); after a read it is the value read.
void store_and_tell(const FillView &view, SettingId setting, FillPhase phase, const SettingValue &value);

// A fill's view that stores into g_app and tells view; it shows no
// progress and asks nothing.
class AppFillView : public SessionView {
public:
    explicit AppFillView(const FillView &view) : view_(view) {}
    void progress(int) override {}
    bool go_on_with_old_firmware() override { return false; }
    void told(SettingId setting, FillPhase phase, const SettingValue &value) override
    {
        store_and_tell(view_, setting, phase, value);
    }

private:
    FillView view_;
};

#endif
