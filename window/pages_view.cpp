#include "window/pages_view.h"

#include "win32/app_state.h"

PagesView PAGES_VIEW;

void PagesView::told(SettingId setting, FillPhase phase, const SettingValue &value)
{
    const SettingTold told = {phase, &value};
    SendMessageA(GetParent(g_app.tab), WM_FILL, setting, reinterpret_cast<LPARAM>(&told));
}
