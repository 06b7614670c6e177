// The lock of a printer queue: one name per queue whatever its case, a name
// the system takes, a holder that keeps every other thread out until it has
// let go as often as it took it, an object only the programs' own users may
// hold, and one that someone else made told apart from a busy one.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>
#include <thread>

#include "tests/link/dacl_rights.h"
#include "win32/queue_lock.h"
#include "win32/security_descriptor.h"

namespace {

std::wstring name_of(const char *queue)
{
    std::wstring name;
    EXPECT_TRUE(queue_lock_name(queue, name)) << queue;
    return name;
}

TEST(QueueLock, OneNamePerQueueInTheGlobalNamespaceWithoutABackslashAfterIt)
{
    EXPECT_EQ(name_of("VX-318 USB"), name_of("vx-318 usb"));
    EXPECT_EQ(name_of(u8"Kasse B\u00fcro"), name_of(u8"KASSE B\u00dcRO"));
    EXPECT_NE(name_of("VX-318 USB"), name_of("VX-318 COM"));
    EXPECT_NE(name_of("\\\\server\\VX"), name_of("\\\\server/VX"));
    // Two names that one code page would make the same "?? ??".
    EXPECT_NE(name_of(u8"\u6771\u4eac \u30ec\u30b8"), name_of(u8"\u5927\u962a \u30ec\u30b8"));
    // Names as long as the spooler's differ in their last character too.
    const std::string long_name(254, 'x');
    EXPECT_NE(name_of((long_name + "a").c_str()), name_of((long_name + "b").c_str()));
    EXPECT_LE(name_of((long_name + "a").c_str()).size(), static_cast<size_t>(MAX_PATH - 1));
    // SHA-256 of the upper-cased name "A" in UTF-16.
    EXPECT_EQ(name_of("a"), L"Global\\vx318ut queue e61c21ca716b3b1aefb7d1198f83679c4ca4d596e5792275dd6203b49216237d");
    const std::wstring remote = name_of("\\\\server\\VX-318 Front");
    EXPECT_EQ(remote.rfind(L"Global\\", 0), 0u);
    EXPECT_EQ(remote.find(L'\\', 7), std::wstring::npos);
}

bool taken_elsewhere(const char *queue, DWORD wait_ms, DWORD *why = nullptr)
{
    bool taken = false;
    std::thread other([&] {
        taken = take_queue_lock(queue, wait_ms, why) != 0;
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
    DWORD why = 0;
    EXPECT_FALSE(taken_elsewhere("VX-318 LOCK TEST", 300, &why));
    EXPECT_EQ(why, static_cast<DWORD>(ERROR_BUSY));
    release_queue_lock();
    EXPECT_FALSE(taken_elsewhere("VX-318 Lock Test", 0));
    release_queue_lock();
    EXPECT_TRUE(taken_elsewhere("VX-318 Lock Test", 0));
    EXPECT_TRUE(taken_elsewhere("VX-318 Another", 0));
}

// The rights each SID is granted on the lock's object, read back from it.
std::map<std::wstring, ACCESS_MASK> granted(HANDLE object)
{
    DWORD size = 0;
    GetKernelObjectSecurity(object, DACL_SECURITY_INFORMATION, nullptr, 0, &size);
    std::string buffer(size, '\0');
    if (size == 0 || !GetKernelObjectSecurity(object, DACL_SECURITY_INFORMATION, &buffer[0], size, &size))
        return {};
    return rights_granted(&buffer[0]);
}

// Administrators and SYSTEM may do anything with it, the interactive user
// and the object's owner only wait for it and let go: nobody else may
// open it.
TEST(QueueLock, OnlyAdministratorsSystemAndTheInteractiveUserMayHoldIt)
{
    ASSERT_EQ(take_queue_lock("VX-318 Secured", 0), 1);
    HANDLE object = OpenMutexW(READ_CONTROL, FALSE, name_of("VX-318 Secured").c_str());
    ASSERT_NE(object, nullptr) << GetLastError();
    const std::map<std::wstring, ACCESS_MASK> rights = granted(object);
    CloseHandle(object);
    release_queue_lock();

    const ACCESS_MASK hold = SYNCHRONIZE | MUTEX_MODIFY_STATE;
    const std::map<std::wstring, ACCESS_MASK> expected = {
        {L"S-1-5-32-544", MUTEX_ALL_ACCESS}, {L"S-1-5-18", MUTEX_ALL_ACCESS}, {L"S-1-5-4", hold}, {L"S-1-3-4", hold}};
    ASSERT_EQ(rights.size(), expected.size());
    for (const auto &e : expected) {
        SCOPED_TRACE(std::string(e.first.begin(), e.first.end()));
        ASSERT_EQ(rights.count(e.first), 1u);
        // Generic rights are stored as the mutex's own.
        const ACCESS_MASK mask = rights.at(e.first) & GENERIC_ALL ? MUTEX_ALL_ACCESS : rights.at(e.first);
        EXPECT_EQ(mask, e.second);
    }
}

// A process of another account made an object of the lock's name first,
// with rights that keep the programs' users out (here none at all), or an
// object of another kind: the lock is held by another user, not busy, and
// stays so however long the run waits.
TEST(QueueLock, AnObjectOfItsNameThatSomeoneElseMadeIsHeldByAnotherUser)
{
    const SecurityDescriptor nobody(L"D:P");
    ASSERT_NE(nobody.get(), nullptr);
    SECURITY_ATTRIBUTES attributes = {sizeof attributes, nobody.get(), FALSE};
    HANDLE squat = CreateMutexW(&attributes, FALSE, name_of("VX-318 Squatted").c_str());
    HANDLE other_kind = CreateEventW(nullptr, TRUE, FALSE, name_of("VX-318 Taken").c_str());
    ASSERT_NE(squat, nullptr);
    ASSERT_NE(other_kind, nullptr);

    for (const char *queue : {"VX-318 Squatted", "VX-318 Taken"}) {
        SCOPED_TRACE(queue);
        for (DWORD wait_ms : {0u, 300u}) {
            DWORD why = 0;
            EXPECT_FALSE(taken_elsewhere(queue, wait_ms, &why));
            EXPECT_EQ(why, LOCK_HELD_BY_OTHER_USER);
        }
    }
    CloseHandle(squat);
    CloseHandle(other_kind);
    EXPECT_TRUE(taken_elsewhere("VX-318 Squatted", 0));
}

}  // namespace
