#include "window/switched_queue.h"

#include "resources/resource.h"
#include "win32/port_redirect.h"
#include "win32/queue_lock.h"
#include "window/messages.h"

namespace {

// 1 once the lock is held, 0 when the user cancelled.
int wait_for_lock(void)
{
    DWORD why = 0;
    while (!take_queue_lock(g_app.printer_name, 0, &why)) {
        const UINT text = why == LOCK_HELD_BY_OTHER_USER ? IDS_LOCK_OTHER_USER : IDS_WAIT_FOR_RUN;
        if (show_information(nullptr, text, MB_RETRYCANCEL) != IDRETRY)
            return 0;
    }
    return 1;
}

} // namespace

int settle_switched_queue(QueueVerdict *verdict)
{
    if (!wait_for_lock())
        return 0;
    restore_queue_left_switched(g_app.printer_name);
    {
        // The queue may have gone meanwhile: then nothing is learnt of it,
        // and its port stays the "FILE:" that stops the start below.
        const QueueList queues;
        const SpoolerQueue *queue = nullptr;
        if (queues.listed() && queues.driver_queue(g_app.printer_name, &queue) == MATCH_ONE)
            *verdict = learn_queue(queue);
    }
    release_queue_lock();
    if (is_file_port(g_app.port_name)) {
        show_error_text(nullptr, IDS_LEFT_ON_FILE);
        return 0;
    }
    return 1;
}
