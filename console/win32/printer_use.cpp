#include "console/printer_use.h"

#include "console/win32/open_queue.h"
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

// The printer is made once the switch of the session's queue is taken.
struct PrinterUse::Held {
    std::unique_ptr<PortSwitch> port;
    std::unique_ptr<QueuePrinter> printer;
    Target target;
};

PrinterUse::PrinterUse() : held_(new Held)
{
    const QueueFacts *queue = open_queue_facts();
    if (queue == nullptr)
        return;
    held_->port.reset(new PortSwitch(*queue));
    if (!held_->port->take())
        return;
    held_->printer.reset(new QueuePrinter(queue->kind, queue->port.c_str()));
    held_->target = queue_target(queue->kind, queue->model_code);
}

PrinterUse::~PrinterUse() = default;

bool PrinterUse::taken() const
{
    return held_->printer != nullptr;
}

Failure PrinterUse::refusal() const
{
    return refusal_failure(refusal_error());
}

std::uint32_t PrinterUse::refusal_error() const
{
    return held_->port ? held_->port->refusal() : ERROR_BUSY;
}

PrinterPlatform &PrinterUse::printer()
{
    return *held_->printer;
}

Target PrinterUse::target() const
{
    return held_->target;
}
