#include "session/connection.h"
#include "session/session.h"

namespace {

OperationResult read_over(PrinterPlatform &platform, const Target &target, SettingId setting, SettingValue &value)
{
    if (target.kind == TARGET_UNSUPPORTED)
        return failed_at(FAILURE_PORT_UNSUPPORTED);
    if (target.kind == TARGET_USB) {
        DeviceLink d = library_link(platform, target);
        return read_into(d, setting, value) ? ended(OUTCOME_DONE) : failed_at(FAILURE_READ);
    }
    const Failure opened = open_checked_serial(platform, target);
    if (opened != FAILURE_NONE)
        return failed_at(opened);
    int read = 0;
    {
        SerialExchange serial(platform, target);
        read = read_into(serial.link, setting, value);
    }
    platform.close_serial();
    return read ? ended(OUTCOME_DONE) : failed_at(FAILURE_READ);
}

}  // namespace

ReadResult read_setting(PrinterPlatform &platform, const Target &target, SettingId setting)
{
    ReadResult r = {};
    r.result = finish_result(platform, read_over(platform, target, setting, r.value));
    return r;
}
