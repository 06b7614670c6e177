// One lock per printer, on the device and not on the name it was reached
// by: a device path, a symbolic link to it and a CUPS queue whose URI
// resolves to it all meet at one lock. Every run of the console, by any
// user, meets there; whoever holds it owns the printer's line, and the
// CUPS queues on it, until it lets go. A run that ends, however, lets go.
#ifndef VX318UT_POSIX_DEVICE_LOCK_H
#define VX318UT_POSIX_DEVICE_LOCK_H

#include <string>

#include "posix/file_descriptor.h"

enum LockOutcome {
    LOCK_TAKEN,
    LOCK_BUSY,        // another run of this user holds it all the wait
    LOCK_OTHER_USER,  // a process of another account holds it
    LOCK_FAILED,      // it could not be made or taken: error() says why
};

// The lock is a record lock on a file of the system's lock folder named
// after the device's number (its inode's for what is no device), which
// the system lets go of when the process ends. A process holds one lock
// per device: a second holder in the same process finds it busy.
class DeviceLock {
public:
    DeviceLock();
    ~DeviceLock();  // lets go
    DeviceLock(const DeviceLock &) = delete;
    DeviceLock &operator=(const DeviceLock &) = delete;

    // The lock of the device at path, waiting up to wait_ms.
    LockOutcome take(const std::string &device_path, unsigned wait_ms);
    int error() const;  // errno of LOCK_FAILED

private:
    void release();

    FileDescriptor file_;
    std::string name_;  // of the lock held, "" for none
    int error_;
};

// The folder of the lock files.
extern const char DEVICE_LOCK_FOLDER[];

#endif
