#include "posix/file_descriptor.h"

#include <errno.h>
#include <unistd.h>

// The errno of the step that ended an operation outlives the close.
void FileDescriptor::reset(int fd)
{
    if (fd_ >= 0) {
        const int error = errno;
        close(fd_);
        errno = error;
    }
    fd_ = fd;
}

int FileDescriptor::release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}
