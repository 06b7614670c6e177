// One operation's hold on the printer of the session open: what the
// platform takes before anything is sent (on Windows the port switch of a
// COM queue) and gives back when the operation ends, and the printer and
// target the session's operations run over.
#ifndef VX318UT_CONSOLE_PRINTER_USE_H
#define VX318UT_CONSOLE_PRINTER_USE_H

#include <cstdint>
#include <memory>

#include "session/session.h"

class PrinterUse {
public:
    PrinterUse();
    ~PrinterUse();
    PrinterUse(const PrinterUse &) = delete;
    PrinterUse &operator=(const PrinterUse &) = delete;

    // False when the printer may not be used now: nothing may be sent, and
    // refusal() says why with refusal_error()'s number.
    bool taken() const;
    Failure refusal() const;
    std::uint32_t refusal_error() const;

    // Only once taken.
    PrinterPlatform &printer();
    Target target() const;

private:
    struct Held;
    std::unique_ptr<Held> held_;
};

#endif
