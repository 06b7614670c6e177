// The printer of the session open now, which the operations of
// console/device.h run over, and the model code the run asks for.
#ifndef VX318UT_CONSOLE_POSIX_OPEN_PRINTER_H
#define VX318UT_CONSOLE_POSIX_OPEN_PRINTER_H

#include <cstdint>

#include "posix/device_printer.h"

struct OpenPrinter {
    DevicePrinter *printer;
    Target target;
};

// The calling thread's: null while no session is open on it; a session
// sets it once its checks have passed and clears it when it ends.
OpenPrinter *open_printer(void);
void set_open_printer(OpenPrinter *printer);

// VX318_MODEL_CODE unless --model-code gave another.
std::uint32_t wanted_model_code(void);
void set_wanted_model_code(std::uint32_t code);

#endif
