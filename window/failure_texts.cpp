#include "window/failure_texts.h"

#include "resources/resource.h"
#include "session/session.h"

namespace {

// The steps before a change or the reset sends anything of its own.
UINT connection_text(Failure failure)
{
    switch (failure) {
    case FAILURE_OPEN:
        return IDS_ERR_OPEN;
    case FAILURE_READ_LINE:
        return IDS_ERR_READ_LINE;
    case FAILURE_PARSE_MODE:
        return IDS_ERR_PARSE_MODE;
    case FAILURE_WRITE_LINE:
        return IDS_ERR_WRITE_LINE;
    case FAILURE_READ_TIMEOUTS:
        return IDS_ERR_READ_TIMEOUTS;
    case FAILURE_WRITE_TIMEOUTS:
        return IDS_ERR_WRITE_TIMEOUTS;
    case FAILURE_STATUS:
        return IDS_ERR_STATUS;
    case FAILURE_MODEL:
        return IDS_ERR_MODEL;
    default:
        return 0;
    }
}

}  // namespace

UINT change_failure_text(const ChangeTexts &texts, Failure failure)
{
    switch (failure) {
    case FAILURE_SET:
        return texts.set;
    case FAILURE_READBACK:
        return texts.readback;
    case FAILURE_MISMATCH:
        return texts.mismatch;
    case FAILURE_REFUSED:
        return IDS_CHANGE_STOPPED;
    default:
        return connection_text(failure);
    }
}

UINT reset_failure_text(Failure failure)
{
    switch (failure) {
    case FAILURE_SET:
        return IDS_ERR_RESET;
    case FAILURE_REFUSED:
        return IDS_RESET_STOPPED;
    case FAILURE_UNANSWERED:
        return IDS_RESET_UNANSWERED;
    default:
        return connection_text(failure);
    }
}

UINT reset_reread_failure_text(int settings_read)
{
    const OperationResult done = {OUTCOME_DONE, FAILURE_NONE, 0, false};
    return reset_failure_text(reset_after_reread(done, settings_read).failure);
}
