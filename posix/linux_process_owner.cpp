#include "posix/process_owner.h"

#include <sys/stat.h>

#include <string>

// A process's folder under /proc belongs to the account it runs as.
bool process_owner(pid_t pid, uid_t *owner)
{
    if (pid <= 0)
        return false;
    struct stat st;
    if (stat(("/proc/" + std::to_string(pid)).c_str(), &st) != 0)
        return false;
    *owner = st.st_uid;
    return true;
}
