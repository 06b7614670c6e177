// The device's lock between processes: one lock for a device however it
// is named, told apart when another account holds it, and let go when its
// holder dies. Each device here is a pseudo-terminal of the test's own.
#include <gtest/gtest.h>

#include <errno.h>
#include <pty.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "posix/device_lock.h"

namespace {

// A pseudo-terminal whose slave is the device, with a link to it.
class Device {
public:
    Device() : master_(-1), slave_(-1)
    {
        char name[256];
        if (openpty(&master_, &slave_, name, nullptr, nullptr) == 0)
            path = name;
        link = std::string(std::getenv("VX318_WORK") ? std::getenv("VX318_WORK") : "/tmp") + "/lock-link-"
               + std::to_string(getpid()) + "-" + std::to_string(master_);
        unlink(link.c_str());
        if (symlink(path.c_str(), link.c_str()) != 0)
            link.clear();
    }
    ~Device()
    {
        unlink(link.c_str());
        close(master_);
        close(slave_);
    }
    std::string path;
    std::string link;

private:
    int master_;
    int slave_;
};

// A process that takes the lock of path (as account uid when given) and
// holds it until it is killed.
class Holder {
public:
    Holder(const std::string &path, uid_t uid = static_cast<uid_t>(-1)) : pid_(-1), outcome_(-1)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            if (uid != static_cast<uid_t>(-1) && setuid(uid) != 0)
                _exit(1);
            DeviceLock lock;
            const char outcome = static_cast<char>(lock.take(path, 0));
            if (write(ready[1], &outcome, 1) != 1)
                _exit(1);
            for (;;)
                pause();
        }
        close(ready[1]);
        char outcome = -1;
        if (pid_ > 0 && read(ready[0], &outcome, 1) == 1)
            outcome_ = outcome;
        close(ready[0]);
    }
    ~Holder() { end(); }
    // Killed, as a run is that never gets to let go.
    void end()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    int outcome() const { return outcome_; }

private:
    pid_t pid_;
    int outcome_;
};

TEST(DeviceLock, IsOneLockForADeviceAndALinkToIt)
{
    Device device;
    ASSERT_FALSE(device.link.empty());
    Holder holder(device.path);
    ASSERT_EQ(holder.outcome(), LOCK_TAKEN);
    DeviceLock lock;
    EXPECT_EQ(lock.take(device.link, 0), LOCK_BUSY);
    EXPECT_EQ(lock.take(device.path, 200), LOCK_BUSY);
}

TEST(DeviceLock, IsLetGoWhenItsHolderDies)
{
    Device device;
    Holder holder(device.link);
    ASSERT_EQ(holder.outcome(), LOCK_TAKEN);
    holder.end();
    DeviceLock lock;
    EXPECT_EQ(lock.take(device.path, 0), LOCK_TAKEN);
}

TEST(DeviceLock, LeavesOtherDevicesFree)
{
    Device one, other;
    Holder holder(one.path);
    ASSERT_EQ(holder.outcome(), LOCK_TAKEN);
    DeviceLock lock;
    EXPECT_EQ(lock.take(other.path, 0), LOCK_TAKEN);
}

TEST(DeviceLock, TellsAnotherAccountsHolder)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to run a holder as nobody";
    const passwd *nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    Device device;
    Holder holder(device.link, nobody->pw_uid);
    ASSERT_EQ(holder.outcome(), LOCK_TAKEN);
    DeviceLock lock;
    EXPECT_EQ(lock.take(device.path, 0), LOCK_OTHER_USER);
    holder.end();
    EXPECT_EQ(lock.take(device.path, 0), LOCK_TAKEN);
}

// Within one process, too, a second holder waits for the first.
TEST(DeviceLock, KeepsTwoHoldersOfOneProcessApart)
{
    Device device;
    DeviceLock first;
    ASSERT_EQ(first.take(device.path, 0), LOCK_TAKEN);
    {
        DeviceLock second;
        EXPECT_EQ(second.take(device.link, 0), LOCK_BUSY);
    }
    DeviceLock third;
    EXPECT_EQ(third.take(device.link, 0), LOCK_BUSY);
}

TEST(DeviceLock, FailsForAMissingDeviceWithItsReason)
{
    DeviceLock lock;
    EXPECT_EQ(lock.take("/dev/ttyVX318-none", 0), LOCK_FAILED);
    EXPECT_EQ(lock.error(), ENOENT);
}

}  // namespace
