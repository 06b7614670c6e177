#include "console/posix/errno_words.h"

#include <cerrno>

std::string errno_words(int error)
{
    static const struct {
        int error;
        const char *words;
    } WORDS[] = {
        {EACCES, "permission denied"},
        {EPERM, "not permitted"},
        {ENOENT, "no such file or directory"},
        {ENODEV, "no such device; is it unplugged?"},
        {ENXIO, "no device behind it; is it unplugged or switched off?"},
        {EIO, "input/output error"},
        {EBUSY, "the device is busy"},
        {ENOTTY, "not a serial device"},
        {EISDIR, "a folder"},
        {ENOTDIR, "a part of the path is not a folder"},
        {EROFS, "the file system is read-only"},
        {ENOSPC, "no space left on the device"},
        {EEXIST, "it exists already"},
        {ELOOP, "too many symbolic links"},
        {ENAMETOOLONG, "the name is too long"},
        {EAGAIN, "the device cannot take it now"},
        {EINTR, "interrupted"},
        {ETIMEDOUT, "timed out"},
        {EMFILE, "too many open files"},
        {ENOMEM, "out of memory"},
    };
    for (const auto &w : WORDS) {
        if (w.error == error)
            return w.words;
    }
    return "system error " + std::to_string(error);
}

std::string device_open_words(int error, DeviceKind kind)
{
    if (error == EACCES || error == EPERM)
        return errno_words(error) + (kind == DEVICE_SERIAL ? "; add yourself to the dialout group"
                                                           : "; add yourself to the lp group");
    return errno_words(error);
}
