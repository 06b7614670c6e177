// The hourglass for as long as the window waits on the printer: a read
// blocks the window's thread, so no message can reset the cursor before
// the holder gives the previous one back.
#ifndef VX318UT_WINDOW_WAIT_CURSOR_H
#define VX318UT_WINDOW_WAIT_CURSOR_H

#include <windows.h>

// The system's hourglass, a shared cursor that is never freed, loaded on
// the first wait rather than on each: every read shows it.
inline HCURSOR hourglass(void)
{
    static HCURSOR shape = NULL;
    if (shape == NULL)
        shape = LoadCursorA(NULL, reinterpret_cast<LPCSTR>(IDC_WAIT));
    return shape;
}

class WaitCursor {
public:
    WaitCursor() : previous_(SetCursor(hourglass())) {}
    ~WaitCursor() { SetCursor(previous_); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    HCURSOR previous_;
};

#endif
