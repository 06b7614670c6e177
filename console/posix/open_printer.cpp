#include "console/posix/open_printer.h"

namespace {

// Each worker of a run in parallel has a session of its own open.
thread_local OpenPrinter *s_open;
std::uint32_t s_model_code = VX318_MODEL_CODE;

}  // namespace

OpenPrinter *open_printer(void)
{
    return s_open;
}

void set_open_printer(OpenPrinter *printer)
{
    s_open = printer;
}

std::uint32_t wanted_model_code(void)
{
    return s_model_code;
}

void set_wanted_model_code(std::uint32_t code)
{
    s_model_code = code;
}
