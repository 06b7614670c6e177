#include "console/console_view.h"

#include "console/message_table.h"
#include "console/report.h"

ConsoleView::ConsoleView(const std::string &name, bool yes, PrinterPlatform &platform, Reading *readings)
    : name_(name), yes_(yes), platform_(platform), readings_(readings)
{
}

void ConsoleView::progress(int percent)
{
    report_progress(name_ + ": " + std::to_string(percent) + "%");
}

bool ConsoleView::go_on_with_old_firmware()
{
    report_progress(name_ + ": " + console_message(MESSAGE_FIRMWARE_ASK));
    report_progress(name_ + (yes_ ? ": going on (--yes)" : ": stopped; nothing was changed (give --yes to go on)"));
    return yes_;
}

void ConsoleView::told(SettingId setting, FillPhase phase, const SettingValue &value)
{
    if (readings_ == nullptr || (phase != FILL_READ && phase != FILL_UNREAD))
        return;
    Reading &r = readings_[setting];
    r.value = value;
    r.value.known = phase == FILL_READ;
    r.failure = r.value.known ? FAILURE_NONE : FAILURE_READ;
    r.error = r.value.known ? 0 : platform_.last_error();
}
