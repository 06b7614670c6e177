#include "window/page_operations.h"

#include "window/pages.h"
#include "window/progress.h"
#include "window/reads.h"
#include "window/shown_settings.h"
#include "window/wait_cursor.h"

void read_into_record(HWND page, SettingId setting)
{
    WaitCursor wait;
    SettingValue &value = shown_settings(page).values[setting];
    value.known = false;
    read_setting_for_page(page, setting, value);
}

INT_PTR send_request(HWND page, const ChangeRequest &request)
{
    ChangeResult result = {};
    const INT_PTR code = run_change_dialog(page, request, PAGES_VIEW, result);
    SettingValue &value = shown_settings(page).values[request.setting];
    if (result.current.known)
        value = result.current;
    // Also when the name was read back before a commit that failed.
    if (result.result.outcome == OUTCOME_FAILED && request.setting != SETTING_PIN)
        value.known = false;
    return code;
}
