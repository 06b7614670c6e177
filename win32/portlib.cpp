#include "win32/link.h"

#include "win32/modules.h"

const char PORTLIB_FILE[] = "tgfilo.dll";

namespace {

// PORTLIB_FILE for the wide calls.
const wchar_t PORTLIB_FILE_WIDE[] = L"tgfilo.dll";

// tgfilo.dll exports both entry points by ordinal only: 1 writes, 2 reads.
typedef DWORD(WINAPI *PortlibEntry)(DWORD unit, const char *port_name, void *buf, DWORD len,
                                    DWORD *count, DWORD timeout_ms);

PortlibEntry s_write;
PortlibEntry s_read;

// The library takes one call at a time, whichever thread makes it: a run
// over several USB printers has a worker for each, whose calls take turns
// here in the order they came. A lock alone would let the thread that has
// just left take the library again at once, and a printer whose replies
// come late would keep the others out until its last call.
SRWLOCK s_turn_lock = SRWLOCK_INIT;
unsigned long s_next_turn = 0;
unsigned long s_turn_now = 0;
// The turns wait on a condition each, by their number, so that a call
// that leaves wakes the next one rather than every waiting thread.
const unsigned long TURN_CONDITIONS = 16;
CONDITION_VARIABLE s_turn_passed[TURN_CONDITIONS];

// Held for one call; *waited_ms, when asked for, gets how long it waited
// for the calls before it to leave the library.
class LibraryTurn {
public:
    explicit LibraryTurn(DWORD *waited_ms = nullptr)
    {
        const DWORD asked = GetTickCount();
        AcquireSRWLockExclusive(&s_turn_lock);
        const unsigned long mine = s_next_turn++;
        while (s_turn_now != mine)
            SleepConditionVariableSRW(&s_turn_passed[mine % TURN_CONDITIONS], &s_turn_lock, INFINITE, 0);
        ReleaseSRWLockExclusive(&s_turn_lock);
        if (waited_ms)
            *waited_ms = GetTickCount() - asked;
    }
    ~LibraryTurn()
    {
        AcquireSRWLockExclusive(&s_turn_lock);
        const unsigned long next = ++s_turn_now;
        ReleaseSRWLockExclusive(&s_turn_lock);
        WakeAllConditionVariable(&s_turn_passed[next % TURN_CONDITIONS]);
    }
    LibraryTurn(const LibraryTurn &) = delete;
    LibraryTurn &operator=(const LibraryTurn &) = delete;
};

PortlibEntry entry(HMODULE module, WORD ordinal)
{
    FARPROC found = GetProcAddress(module, MAKEINTRESOURCEA(ordinal));
    return reinterpret_cast<PortlibEntry>(reinterpret_cast<void (*)(void)>(found));
}

// Takes the entry points of MODULE, which then stays loaded for the rest of
// the run, as every USB exchange needs it; a module without them goes.
int take_entries(HMODULE module)
{
    if (!module)
        return 0;
    PortlibEntry write = entry(module, 1);
    PortlibEntry read = entry(module, 2);
    if (!write || !read) {
        FreeLibrary(module);
        SetLastError(ERROR_PROC_NOT_FOUND);
        return 0;
    }
    s_write = write;
    s_read = read;
    return 1;
}

int entries_beside_program(void)
{
    return (s_write && s_read) || take_entries(load_beside_program(PORTLIB_FILE));
}

// Stand for the library's entry points; a call without the library fails
// as one the library refused.
DWORD tgfilo_write(DWORD unit, const char *port_name, const void *buf, DWORD len, DWORD *count,
                   DWORD timeout_ms, DWORD *turn_ms)
{
    LibraryTurn turn(turn_ms);
    if (!entries_beside_program())
        return 0;
    return s_write(unit, port_name, const_cast<void *>(buf), len, count, timeout_ms);
}

DWORD tgfilo_read(DWORD unit, const char *port_name, void *buf, DWORD len, DWORD *count,
                  DWORD timeout_ms, DWORD *turn_ms)
{
    LibraryTurn turn(turn_ms);
    if (!entries_beside_program())
        return 0;
    return s_read(unit, port_name, buf, len, count, timeout_ms);
}

}  // namespace

int portlib_load(void)
{
    LibraryTurn turn;
    return entries_beside_program();
}

int portlib_load_from_system_folder(void)
{
    LibraryTurn turn;
    return (s_write && s_read) || take_entries(load_from_system_folder(PORTLIB_FILE_WIDE));
}

int portlib_write(const char *port_name, const void *buf, DWORD len, DWORD timeout_ms, DWORD *turn_ms)
{
    // The library insists on somewhere to put the count, though a write
    // that succeeds has always handed over the whole command.
    DWORD count = 0;
    return tgfilo_write(0, port_name, buf, len, &count, timeout_ms, turn_ms) != 0;
}

int portlib_read(const char *port_name, void *buf, DWORD len, DWORD *count, DWORD timeout_ms, DWORD *turn_ms)
{
    DWORD n = 0;
    int ok = tgfilo_read(0, port_name, buf, len, &n, timeout_ms, turn_ms) != 0;
    // A count beyond what was asked says nothing true about the buffer.
    if (!ok || n > len) {
        ok = 0;
        n = 0;
    }
    if (count)
        *count = n;
    return ok;
}
