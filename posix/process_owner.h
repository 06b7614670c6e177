// Which account a process runs as, as the system tells it. Linux only
// (linux_process_owner.cpp): a port to another system replaces that file.
#ifndef VX318UT_POSIX_PROCESS_OWNER_H
#define VX318UT_POSIX_PROCESS_OWNER_H

#include <sys/types.h>

// false when the process is gone or cannot be seen.
bool process_owner(pid_t pid, uid_t *owner);

#endif
