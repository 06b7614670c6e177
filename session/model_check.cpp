#include "session/connection.h"
#include "session/session.h"

bool another_model_answers(PrinterPlatform &platform, const Target &target)
{
    UnseenView unseen;
    const OperationResult r = over_target(platform, target, unseen, OpenProgress{0, 0}, [&unseen](DeviceLink &d) {
        return failed_at(check_printer(d, USB_STATUS_BUDGET_MS, unseen, 0));
    });
    return r.failure == FAILURE_MODEL;
}
