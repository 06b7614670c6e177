#include "console/printer_use.h"

#include "win32/port_redirect.h"
#include "win32/port_switch.h"
#include "win32/queue_lock.h"
#include "win32/queue_printer.h"
#include "win32/switch_journal.h"

namespace {

// A port switch refused: nothing was sent.
Failure refusal_failure(DWORD why)
{
    switch (why) {
    case LOCK_HELD_BY_OTHER_USER:
        return FAILURE_LOCK_OTHER_USER;
    case JOURNAL_NOT_WRITABLE:
        return FAILURE_JOURNAL_UNWRITABLE;
    default:
        return FAILURE_PORT_BUSY;
    }
}

}  // namespace

// The printer is made once the switch is taken.
struct PrinterUse::Held {
    PortSwitch port;
    std::unique_ptr<QueuePrinter> printer;
};

PrinterUse::PrinterUse() : held_(new Held)
{
    if (held_->port.take())
        held_->printer.reset(new QueuePrinter);
}

PrinterUse::~PrinterUse() = default;

bool PrinterUse::taken() const
{
    return held_->printer != nullptr;
}

Failure PrinterUse::refusal() const
{
    return refusal_failure(held_->port.refusal());
}

std::uint32_t PrinterUse::refusal_error() const
{
    return held_->port.refusal();
}

PrinterPlatform &PrinterUse::printer()
{
    return *held_->printer;
}

Target PrinterUse::target() const
{
    return started_queue_target();
}
