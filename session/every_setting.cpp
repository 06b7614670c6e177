#include "session/connection.h"
#include "session/fill_steps.h"

FillResult read_every_setting(PrinterPlatform &platform, const Target &target, SessionView &view)
{
    FillResult fill = {};
    if (target.kind == TARGET_SERIAL && open_checked_serial(platform, target) == FAILURE_NONE) {
        {
            SerialExchange serial(platform, target);
            fill_in_order(&serial.link, fill, view);
        }
        platform.close_serial();
    } else if (target.kind == TARGET_USB) {
        DeviceLink d = library_link(platform, target);
        fill_in_order(&d, fill, view);
    } else {
        fill_in_order(nullptr, fill, view);
    }
    return fill;
}
