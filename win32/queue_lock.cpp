#include "win32/queue_lock.h"

#include <aclapi.h>

#include "core/sha256.h"
#include "win32/security_descriptor.h"
#include "win32/wide_text.h"

namespace {

const wchar_t LOCK_PREFIX[] = L"Global\\vx318ut queue ";

// Administrators and SYSTEM fully; the interactive user, and the object's
// owner (a window run by a standard user may make it), only wait for it and
// release it: neither can change who may hold it.
const wchar_t LOCK_SECURITY[] = L"D:P(A;;GA;;;BA)(A;;GA;;;SY)(A;;0x00100001;;;IU)(A;;0x00100001;;;OW)";
const DWORD LOCK_ACCESS = SYNCHRONIZE | MUTEX_MODIFY_STATE;

// One queue at a time on each thread: the console's workers each hold the
// lock of the queue they work on, as the system ties a mutex to the thread
// that holds it. The thread's hold lives in a slot of the system's own
// rather than in thread_local, whose emulation would bring a thread
// library into the window; it exists only while the lock is held.
struct HeldLock {
    HANDLE lock;
    int depth;
    std::wstring name;
};

INIT_ONCE s_slot_made = INIT_ONCE_STATIC_INIT;
DWORD s_slot = TLS_OUT_OF_INDEXES;

BOOL CALLBACK make_slot(PINIT_ONCE, PVOID, PVOID *)
{
    s_slot = TlsAlloc();
    return s_slot != TLS_OUT_OF_INDEXES;
}

bool slot_ready(void)
{
    return InitOnceExecuteOnce(&s_slot_made, make_slot, NULL, NULL) != FALSE;
}

// The calling thread's hold, null when it holds no lock.
HeldLock *held_here(void)
{
    return slot_ready() ? static_cast<HeldLock *>(TlsGetValue(s_slot)) : NULL;
}

// Whether a lock another made lets anyone but administrators and SYSTEM do
// more than wait for it and release it, as one made by the programs never
// does: a process of any account could then have made it and hold it for
// ever. A standard user may not read the rights of a lock the programs
// made, and such a lock is theirs.
bool lets_others_do_more(const std::wstring &name)
{
    HANDLE probe = OpenMutexW(READ_CONTROL, FALSE, name.c_str());
    if (probe == NULL)
        return false;
    PACL dacl = NULL;
    PSECURITY_DESCRIPTOR descriptor = NULL;
    const DWORD rc = GetSecurityInfo(probe, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, NULL, NULL, &dacl, NULL,
                                     &descriptor);
    CloseHandle(probe);
    const bool more = rc != ERROR_SUCCESS || others_are_granted(dacl, ~LOCK_ACCESS);
    LocalFree(descriptor);
    return more;
}

// An object that cannot be opened, a name taken by another kind of object,
// or one whose rights are not the lock's, is not the lock of any run of the
// programs: whoever made it is waited for as for a holder, in case it
// goes, then named.
HANDLE open_lock(const std::wstring &name, DWORD wait_ms, DWORD *why)
{
    const SecurityDescriptor security(LOCK_SECURITY);
    if (security.get() == NULL) {
        *why = GetLastError();
        return NULL;
    }
    SECURITY_ATTRIBUTES attributes = {sizeof attributes, security.get(), FALSE};
    const DWORD start = GetTickCount();
    for (;;) {
        HANDLE lock = CreateMutexExW(&attributes, name.c_str(), 0, LOCK_ACCESS);
        DWORD error = GetLastError();
        if (lock != NULL && error == ERROR_ALREADY_EXISTS && lets_others_do_more(name)) {
            CloseHandle(lock);
            lock = NULL;
            error = ERROR_ACCESS_DENIED;
        }
        if (lock != NULL)
            return lock;
        if (error != ERROR_ACCESS_DENIED && error != ERROR_INVALID_HANDLE) {
            *why = error;
            return NULL;
        }
        const DWORD spent = GetTickCount() - start;
        if (spent >= wait_ms) {
            *why = LOCK_HELD_BY_OTHER_USER;
            return NULL;
        }
        Sleep(wait_ms - spent < 100 ? wait_ms - spent : 100);
    }
}

}  // namespace

bool queue_lock_name(const char *queue, std::wstring &out)
{
    std::wstring wide;
    if (!wide_from_utf8(queue, wide))
        return false;
    std::wstring upper(wide.size(), L'\0');
    if (!wide.empty()
        && LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.c_str(), static_cast<int>(wide.size()),
                         &upper[0], static_cast<int>(upper.size()), NULL, NULL, 0)
               != static_cast<int>(upper.size()))
        return false;
    const Sha256Digest digest = sha256(upper.data(), upper.size() * sizeof(wchar_t));
    static const wchar_t HEX[] = L"0123456789abcdef";
    std::wstring name = LOCK_PREFIX;
    for (unsigned char byte : digest) {
        name += HEX[byte >> 4];
        name += HEX[byte & 15];
    }
    out.swap(name);
    return true;
}

int take_queue_lock(const char *queue, DWORD wait_ms, DWORD *why)
{
    DWORD ignored = 0;
    if (why == nullptr)
        why = &ignored;
    std::wstring name;
    if (!queue_lock_name(queue, name)) {
        *why = ERROR_NO_UNICODE_TRANSLATION;
        return 0;
    }
    if (!slot_ready()) {
        *why = GetLastError();
        return 0;
    }
    HeldLock *held = held_here();
    if (held != NULL) {
        if (name != held->name || WaitForSingleObject(held->lock, 0) == WAIT_TIMEOUT) {
            *why = ERROR_BUSY;
            return 0;
        }
        ++held->depth;
        return 1;
    }
    const DWORD start = GetTickCount();
    HANDLE lock = open_lock(name, wait_ms, why);
    if (lock == NULL)
        return 0;
    const DWORD spent = GetTickCount() - start;
    const DWORD result = WaitForSingleObject(lock, spent >= wait_ms ? 0 : wait_ms - spent);
    if (result != WAIT_OBJECT_0 && result != WAIT_ABANDONED) {
        CloseHandle(lock);
        *why = ERROR_BUSY;
        return 0;
    }
    TlsSetValue(s_slot, new HeldLock{lock, 1, name});
    return 1;
}

void release_queue_lock(void)
{
    HeldLock *held = held_here();
    if (held == NULL)
        return;
    ReleaseMutex(held->lock);
    if (--held->depth == 0) {
        CloseHandle(held->lock);
        TlsSetValue(s_slot, NULL);
        delete held;
    }
}
