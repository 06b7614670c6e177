#include "console/win32/open_queue.h"

namespace {

thread_local const QueueFacts *s_open;

}  // namespace

const QueueFacts *open_queue_facts(void)
{
    return s_open;
}

void set_open_queue_facts(const QueueFacts *facts)
{
    s_open = facts;
}
