#include "window/shown_settings.h"

const char *shown_text(const ShownSettings &shown, SettingId setting)
{
    const SettingValue &value = shown.values[setting];
    return value.known ? value.text : shown.placeholder;
}

void keep_shown_settings(HWND page, LPARAM settings)
{
    SetWindowLongPtrA(page, DWLP_USER, settings);
}

ShownSettings &shown_settings(HWND page)
{
    return *reinterpret_cast<ShownSettings *>(GetWindowLongPtrA(page, DWLP_USER));
}
