#include "session/firmware_gate.h"

#include "core/checks.h"
#include "session/connection.h"

int firmware_allows(DeviceLink &d, SessionView &view, SettingValue *autosleep, OperationResult *stopped)
{
    const int verdict = line_firmware_check(*d.line, APPLY_GATE_TIMEOUT_MS);
    if (verdict == FIRMWARE_ASK && !view.go_on_with_old_firmware()) {
        *stopped = ended(OUTCOME_STOPPED, FAILURE_DECLINED);
        return 0;
    }
    if (verdict == FIRMWARE_REFUSED) {
        read_into(d, SETTING_AUTOSLEEP, *autosleep);
        *stopped = ended(OUTCOME_STOPPED, FAILURE_REFUSED);
        return 0;
    }
    return 1;
}
