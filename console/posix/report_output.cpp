#include "console/report_output.h"

#include <mutex>

namespace {

// An interruption is handled on a thread of its own.
std::mutex &the_lock()
{
    static std::mutex *lock = new std::mutex;
    return *lock;
}

}  // namespace

void report_lock_take(void)
{
    the_lock().lock();
}

void report_lock_give(void)
{
    the_lock().unlock();
}

// A terminal takes UTF-8 as it is.
void put_text(std::FILE *stream, const std::string &text)
{
    std::fflush(stream);
    std::fputs(text.c_str(), stream);
    std::fflush(stream);
}

const char CR_BEFORE_NEWLINE[] = "\r";
