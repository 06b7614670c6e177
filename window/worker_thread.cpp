#include "window/worker_thread.h"

namespace {

struct Job {
    LPTHREAD_START_ROUTINE proc;
    void *param;
    HANDLE done;
};

// Written before the wake-up and read after it; the next job is started
// only once the last one is done.
Job s_job;
HANDLE s_wake;
HANDLE s_thread;

DWORD WINAPI run_jobs(LPVOID)
{
    for (;;) {
        WaitForSingleObject(s_wake, INFINITE);
        const Job job = s_job;
        job.proc(job.param);
        SetEvent(job.done);
    }
}

bool worker_running()
{
    if (!s_wake)
        s_wake = CreateEventA(NULL, FALSE, FALSE, NULL);
    if (s_wake && !s_thread)
        s_thread = CreateThread(NULL, 0, run_jobs, NULL, 0, NULL);
    return s_thread != NULL;
}

}  // namespace

HANDLE start_on_worker(LPTHREAD_START_ROUTINE proc, void *param)
{
    if (!worker_running())
        return NULL;
    HANDLE done = CreateEventA(NULL, TRUE, FALSE, NULL);
    if (!done)
        return NULL;
    s_job = Job{proc, param, done};
    SetEvent(s_wake);
    return done;
}
