#include "window/pages.h"

#include "window/setting_controls.h"

int enter_send_button(int page, int control)
{
    if (control == 0)
        return 0;
    for (const SettingControls &controls : SETTING_CONTROLS) {
        if (controls.page != page)
            continue;
        for (int field : controls.enter_fields) {
            if (field == control)
                return controls.send;
        }
    }
    return 0;
}
