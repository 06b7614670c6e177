#include "session/connection.h"
#include "session/session.h"

namespace {

// The check shows no progress and asks nothing.
class UnseenView : public SessionView {
public:
    void progress(int) override {}
    bool go_on_with_old_firmware() override { return false; }
    void told(SettingId, FillPhase, const SettingValue &) override {}
};

}  // namespace

bool another_model_answers(PrinterPlatform &platform, const Target &target)
{
    UnseenView unseen;
    const OperationResult r = over_target(platform, target, unseen, OpenProgress{0, 0}, [&unseen](DeviceLink &d) {
        return failed_at(check_printer(d, USB_STATUS_BUDGET_MS, unseen, 0));
    });
    return r.failure == FAILURE_MODEL;
}
