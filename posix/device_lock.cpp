#include "posix/device_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <set>

#include "posix/monotonic_clock.h"
#include "posix/process_owner.h"

const char DEVICE_LOCK_FOLDER[] = "/var/lock";

namespace {

// How often a lock held by another is asked for again.
enum { LOCK_RETRY_MS = 50 };

// The locks this process holds, by file name: the system's record locks
// belong to the process, so a second holder here would be given the same
// lock, and its letting go would end the first one's too. Threads of one
// run each take locks of their own.
struct HeldHere {
    std::mutex lock;
    std::set<std::string> names;
};

HeldHere &held_here()
{
    static HeldHere held;
    return held;
}

// false when another holder here has it.
bool claim_here(const std::string &name)
{
    HeldHere &h = held_here();
    std::lock_guard<std::mutex> guard(h.lock);
    return h.names.insert(name).second;
}

void give_back_here(const std::string &name)
{
    HeldHere &h = held_here();
    std::lock_guard<std::mutex> guard(h.lock);
    h.names.erase(name);
}

// The lock file's name for what path leads to, after every link: the
// device's number, or the inode of what is no device.
bool lock_name(const std::string &path, std::string *name)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return false;
    std::string key;
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        key = std::string(S_ISCHR(st.st_mode) ? "c" : "b") + std::to_string(st.st_rdev);
    else
        key = "i" + std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino);
    *name = std::string(DEVICE_LOCK_FOLDER) + "/vx318-" + key + ".lock";
    return true;
}

// The lock file, made if need be so that every account may take its lock.
// An existing one is opened without O_CREAT, which the system refuses on
// another account's file in a shared folder; a link is never followed.
int open_lock_file(const std::string &name)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = open(name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0 || errno != ENOENT)
            return fd;
        fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fchmod(fd, 0666);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

bool is_regular_file(int fd)
{
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

int try_lock(int fd)
{
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    return fcntl(fd, F_SETLK, &whole);
}

// Whether the lock on fd is held by a process of another account.
bool held_by_other_user(int fd)
{
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    uid_t owner = 0;
    return fcntl(fd, F_GETLK, &whole) == 0 && whole.l_type != F_UNLCK && process_owner(whole.l_pid, &owner)
           && owner != geteuid();
}

}  // namespace

DeviceLock::DeviceLock() : error_(0) {}

DeviceLock::~DeviceLock()
{
    release();
}

void DeviceLock::release()
{
    if (!name_.empty())
        give_back_here(name_);
    name_.clear();
    file_.reset();
}

int DeviceLock::error() const
{
    return error_;
}

LockOutcome DeviceLock::take(const std::string &device_path, unsigned wait_ms)
{
    release();
    error_ = 0;
    std::string name;
    if (!lock_name(device_path, &name)) {
        error_ = errno;
        return LOCK_FAILED;
    }
    FileDescriptor file(open_lock_file(name));
    if (!file.is_open() || !is_regular_file(file.get())) {
        error_ = file.is_open() ? EINVAL : errno;
        return LOCK_FAILED;
    }
    Clock &clock = monotonic_clock();
    const std::uint32_t start = clock.now();
    for (;;) {
        if (claim_here(name)) {
            if (try_lock(file.get()) == 0)
                break;
            const int refused = errno;
            give_back_here(name);
            if (refused != EACCES && refused != EAGAIN) {
                error_ = refused;
                return LOCK_FAILED;
            }
        }
        const std::uint32_t spent = clock.now() - start;
        if (spent >= wait_ms)
            return held_by_other_user(file.get()) ? LOCK_OTHER_USER : LOCK_BUSY;
        const std::uint32_t retry = LOCK_RETRY_MS;
        clock.wait(wait_ms - spent < retry ? wait_ms - spent : retry);
    }
    name_ = name;
    file_.reset(file.release());
    return LOCK_TAKEN;
}
