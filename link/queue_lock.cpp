#include "link/queue_lock.h"

namespace {

const char LOCK_PREFIX[] = "Global\\vx318ut queue ";

// One queue at a time: both programs work on one printer after another.
HANDLE s_lock;
int s_depth;
char s_name[QUEUE_LOCK_NAME_MAX];

// Another account's run that holds the lock may also own its object, which
// this account then cannot open: that is as busy as a lock held.
HANDLE open_lock(const char *name, DWORD wait_ms)
{
    const DWORD start = GetTickCount();
    for (;;) {
        HANDLE lock = CreateMutexA(NULL, FALSE, name);
        if (lock != NULL || GetLastError() != ERROR_ACCESS_DENIED)
            return lock;
        const DWORD spent = GetTickCount() - start;
        if (spent >= wait_ms)
            return NULL;
        Sleep(wait_ms - spent < 100 ? wait_ms - spent : 100);
    }
}

}  // namespace

void queue_lock_name(const char *queue, char out[QUEUE_LOCK_NAME_MAX])
{
    // FNV-1a, 64 bits.
    unsigned long long hash = 14695981039346656037ULL;
    for (const char *p = queue; *p; ++p) {
        char c[2] = {*p, '\0'};
        CharUpperBuffA(c, 1);
        hash = (hash ^ static_cast<unsigned char>(c[0])) * 1099511628211ULL;
    }
    wsprintfA(out, "%s%08lx%08lx", LOCK_PREFIX, static_cast<unsigned long>(hash >> 32),
              static_cast<unsigned long>(hash & 0xFFFFFFFFUL));
}

int take_queue_lock(const char *queue, DWORD wait_ms)
{
    char name[QUEUE_LOCK_NAME_MAX];
    queue_lock_name(queue, name);
    if (s_depth > 0) {
        if (lstrcmpA(name, s_name) != 0 || WaitForSingleObject(s_lock, 0) == WAIT_TIMEOUT)
            return 0;
        ++s_depth;
        return 1;
    }
    const DWORD start = GetTickCount();
    HANDLE lock = open_lock(name, wait_ms);
    if (lock == NULL)
        return 0;
    const DWORD spent = GetTickCount() - start;
    const DWORD result = WaitForSingleObject(lock, spent >= wait_ms ? 0 : wait_ms - spent);
    if (result != WAIT_OBJECT_0 && result != WAIT_ABANDONED) {
        CloseHandle(lock);
        return 0;
    }
    s_lock = lock;
    s_depth = 1;
    lstrcpynA(s_name, name, QUEUE_LOCK_NAME_MAX);
    return 1;
}

void release_queue_lock(void)
{
    if (s_depth == 0)
        return;
    ReleaseMutex(s_lock);
    if (--s_depth == 0) {
        CloseHandle(s_lock);
        s_lock = NULL;
    }
}
