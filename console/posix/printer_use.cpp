#include "console/printer_use.h"

#include "console/posix/open_printer.h"

// The session holds the device's lock and its queues for its whole life:
// an operation has nothing more to take.
struct PrinterUse::Held {
    OpenPrinter *open;
};

PrinterUse::PrinterUse() : held_(new Held{open_printer()}) {}

PrinterUse::~PrinterUse() = default;

bool PrinterUse::taken() const
{
    return held_->open != nullptr;
}

Failure PrinterUse::refusal() const
{
    return FAILURE_PORT_BUSY;
}

std::uint32_t PrinterUse::refusal_error() const
{
    return 0;
}

PrinterPlatform &PrinterUse::printer()
{
    return *held_->open->printer;
}

Target PrinterUse::target() const
{
    return held_->open->target;
}
