// The lock of a printer queue: one name per queue whatever its case, a name
// the system takes, and a holder that keeps every other thread out until it
// has let go as often as it took it.
#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include "link/queue_lock.h"

namespace {

std::string name_of(const char *queue)
{
    char name[QUEUE_LOCK_NAME_MAX];
    queue_lock_name(queue, name);
    return name;
}

TEST(QueueLock, OneNamePerQueueInTheGlobalNamespaceWithoutABackslashAfterIt)
{
    EXPECT_EQ(name_of("VX-318 USB"), name_of("vx-318 usb"));
    EXPECT_NE(name_of("VX-318 USB"), name_of("VX-318 COM"));
    EXPECT_NE(name_of("\\\\server\\VX"), name_of("\\\\server/VX"));
    // FNV-1a, 64 bits, of the upper-cased name "A".
    EXPECT_EQ(name_of("a"), "Global\\vx318ut queue af63fc4c860222ec");
    const std::string remote = name_of("\\\\server\\VX-318 Front");
    EXPECT_EQ(remote.rfind("Global\\", 0), 0u);
    EXPECT_EQ(remote.find('\\', 7), std::string::npos) << remote;
}

bool taken_elsewhere(const char *queue, DWORD wait_ms)
{
    bool taken = false;
    std::thread other([&] {
        taken = take_queue_lock(queue, wait_ms) != 0;
        if (taken)
            release_queue_lock();
    });
    other.join();
    return taken;
}

TEST(QueueLock, AHolderKeepsOthersOutUntilItHasLetGoAsOftenAsItTookIt)
{
    ASSERT_EQ(take_queue_lock("VX-318 Lock Test", 0), 1);
    ASSERT_EQ(take_queue_lock("vx-318 lock test", 0), 1);
    EXPECT_EQ(take_queue_lock("VX-318 Another", 0), 0);
    EXPECT_FALSE(taken_elsewhere("VX-318 LOCK TEST", 300));
    release_queue_lock();
    EXPECT_FALSE(taken_elsewhere("VX-318 Lock Test", 0));
    release_queue_lock();
    EXPECT_TRUE(taken_elsewhere("VX-318 Lock Test", 0));
    EXPECT_TRUE(taken_elsewhere("VX-318 Another", 0));
}

}  // namespace
