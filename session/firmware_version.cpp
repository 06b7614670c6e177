#include "session/firmware_version.h"

#include "core/checks.h"
#include "session/connection.h"
#include "session/settings_table.h"

VersionResult read_firmware_version(PrinterPlatform &platform, const Target &target)
{
    VersionResult r = {ended(OUTCOME_DONE), false, 0};
    if (target.kind == TARGET_UNSUPPORTED) {
        r.result = finish_result(platform, failed_at(FAILURE_PORT_UNSUPPORTED));
        return r;
    }
    if (target.kind != TARGET_USB)
        return r;
    DeviceLink d = library_link(platform, target);
    UnseenView view;
    const Failure checked = check_printer(d, USB_STATUS_BUDGET_MS, view, 0);
    if (checked != FAILURE_NONE) {
        r.result = finish_result(platform, failed_at(checked));
        return r;
    }
    const int answered = line_version_digits(*d.line, &r.version, VERSION_TIMEOUT_MS);
    if (answered < 0)
        r.result = finish_result(platform, failed_at(FAILURE_READ));
    r.known = answered > 0;
    return r;
}
