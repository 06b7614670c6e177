#include "window/pages_view.h"

#include "win32/app_state.h"
#include "window/setting_controls.h"

PagesView PAGES_VIEW;

void PagesView::told(SettingId setting, FillPhase phase, const SettingValue &value)
{
    const SettingTold told = {phase, &value};
    SendMessageA(g_app.pages[controls_of(setting).page], WM_FILL, setting, reinterpret_cast<LPARAM>(&told));
}
