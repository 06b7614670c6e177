#include "console/report_output.h"

#include <windows.h>

#include "win32/wide_text.h"

namespace {

// A console event is handled on a thread of its own.
struct ReportLock {
    CRITICAL_SECTION section;
    ReportLock() { InitializeCriticalSection(&section); }
};

ReportLock &the_lock()
{
    static ReportLock lock;
    return lock;
}

}  // namespace

void report_lock_take(void)
{
    EnterCriticalSection(&the_lock().section);
}

void report_lock_give(void)
{
    LeaveCriticalSection(&the_lock().section);
}

// In characters at a console, whose code page may hold none of them, else
// as its bytes.
void put_text(std::FILE *stream, const std::string &text)
{
    fflush(stream);
    const HANDLE h = GetStdHandle(stream == stdout ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD mode = 0;
    std::wstring wide;
    if (h != NULL && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) && wide_from_utf8(text.c_str(), wide)) {
        DWORD written = 0;
        WriteConsoleW(h, wide.data(), static_cast<DWORD>(wide.size()), &written, NULL);
        return;
    }
    fputs(text.c_str(), stream);
    fflush(stream);
}

const char CR_BEFORE_NEWLINE[] = "";
