// What a program learns of one queue before it talks to its printer, held
// as a value of its own: the console opens several queues at once, each
// on a thread of its own, while the window keeps its one start-up queue in
// g_app.
#ifndef VX318UT_WIN32_QUEUE_FACTS_H
#define VX318UT_WIN32_QUEUE_FACTS_H

#include <windows.h>

#include <string>

#include "win32/app_state.h"

struct QueueFacts {
    std::string name;  // UTF-8, as the spooler names it
    std::string port;  // UTF-8
    PortKind kind;
    DWORD model_code;
};

// The queue the window's start-up found, from g_app.
QueueFacts started_queue(void);

#endif
