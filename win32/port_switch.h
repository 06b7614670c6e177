// The queue's port switch (win32/port_redirect.h) held for one operation:
// taken by take() on the thread that runs or starts the operation, and
// given back by release() or the holder's end, on that same thread, which
// owns the queue's lock all that time.
#ifndef VX318UT_WIN32_PORT_SWITCH_H
#define VX318UT_WIN32_PORT_SWITCH_H

#include <windows.h>

#include "win32/queue_facts.h"

class PortSwitch {
public:
    // The window's start-up queue, or the queue given.
    PortSwitch() : PortSwitch(started_queue()) {}
    explicit PortSwitch(const QueueFacts &queue) : queue_(queue), held_(false), refusal_(0) {}
    ~PortSwitch() { release(); }
    PortSwitch(const PortSwitch &) = delete;
    PortSwitch &operator=(const PortSwitch &) = delete;

    // false when the switch was refused: nothing may be sent, and refusal()
    // says why (ERROR_BUSY, LOCK_HELD_BY_OTHER_USER or JOURNAL_NOT_WRITABLE).
    bool take();
    void release();
    bool held() const { return held_; }
    DWORD refusal() const { return refusal_; }

private:
    QueueFacts queue_;
    bool held_;
    DWORD refusal_;
};

#endif
