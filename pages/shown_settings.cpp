#include "pages/shown_settings.h"

void keep_shown_settings(HWND page, LPARAM settings)
{
    SetWindowLongPtrA(page, DWLP_USER, settings);
}

ShownSettings &shown_settings(HWND page)
{
    return *reinterpret_cast<ShownSettings *>(GetWindowLongPtrA(page, DWLP_USER));
}
