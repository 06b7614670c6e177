#include "win32/port_switch.h"

#include "win32/port_redirect.h"

bool PortSwitch::take()
{
    refusal_ = 0;
    held_ = switch_port_to_file(queue_, &refusal_) != 0;
    return held_;
}

void PortSwitch::release()
{
    if (held_)
        restore_port(queue_);
    held_ = false;
}
