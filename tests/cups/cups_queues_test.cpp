// The CUPS glue against a real cupsd of the test's own: the queues it
// lists, and the queues on a device stopped, noted and started again.
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <algorithm>
#include <filesystem>

#include "cupsd_fixture.h"
#include "program_run.h"
#include "posix/cups_queues.h"
#include "posix/queue_journal.h"
#include "sysfs_tree.h"

namespace {

PrivateCupsd *cupsd;

class CupsdEnvironment : public ::testing::Environment {
public:
    void SetUp() override { cupsd = new PrivateCupsd; }
    void TearDown() override
    {
        delete cupsd;
        cupsd = nullptr;
    }
};

const ::testing::Environment *const environment = ::testing::AddGlobalTestEnvironment(new CupsdEnvironment);

// Queues of one test, removed after it; the devices are only named, never
// opened, as no job is ever sent.
class CupsGlue : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cupsd && cupsd->running());
        journal = cupsd->scratch(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/journal";
    }
    void TearDown() override
    {
        for (const std::string &name : added) cupsd->remove_queue(name);
    }
    void add(const std::string &name, const std::string &uri, bool vx318 = true)
    {
        ASSERT_TRUE(cupsd->add_queue(name, uri, vx318)) << name;
        added.push_back(name);
    }
    std::vector<std::string> noted()
    {
        std::vector<StoppedNote> notes;
        CupsError error;
        EXPECT_TRUE(stopped_notes(journal, &notes, &error));
        std::vector<std::string> names;
        for (const StoppedNote &note : notes) names.push_back(note.queue);
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> added;
    std::string journal;
    SysfsTree sysfs;
};

TEST_F(CupsGlue, ListsEveryQueueWithItsUriModelAndState)
{
    add("Kasse-1", "serial:/dev/ttyS0?baud=115200");
    add("Raw", "socket://127.0.0.1:9", false);
    ASSERT_TRUE(cupsd->stop_queue("Raw"));
    std::vector<CupsQueue> queues;
    CupsError error;
    ASSERT_TRUE(cups_queues(&queues, &error));
    ASSERT_EQ(2u, queues.size());
    std::sort(queues.begin(), queues.end(), [](const CupsQueue &a, const CupsQueue &b) { return a.name < b.name; });
    EXPECT_EQ("Kasse-1", queues[0].name);
    EXPECT_EQ("serial:/dev/ttyS0?baud=115200", queues[0].device_uri);
    EXPECT_EQ("Quillon VX-318", queues[0].make_and_model);
    EXPECT_FALSE(queues[0].stopped);
    EXPECT_TRUE(queues[0].whole);
    EXPECT_TRUE(is_vx318_queue(queues[0]));
    EXPECT_EQ("Raw", queues[1].name);
    EXPECT_EQ("socket://127.0.0.1:9", queues[1].device_uri);
    EXPECT_TRUE(queues[1].stopped);
    EXPECT_FALSE(is_vx318_queue(queues[1]));
}

TEST_F(CupsGlue, NoQueuesIsAnEmptyList)
{
    std::vector<CupsQueue> queues = {CupsQueue{}};
    CupsError error;
    EXPECT_TRUE(cups_queues(&queues, &error));
    EXPECT_TRUE(queues.empty());
}

TEST_F(CupsGlue, TheQueuesOnTheDeviceAreStoppedAndNotedWhileHeldAndOnlyThoseStartedAgain)
{
    add("A", "serial:/dev/null?baud=115200");
    add("B", "serial:/dev/null", false);
    add("Stopped", "serial:/dev/null");
    add("Elsewhere", "serial:/dev/zero");
    ASSERT_TRUE(cupsd->stop_queue("Stopped"));
    std::vector<CupsQueue> queues;
    CupsError error;
    ASSERT_TRUE(cups_queues(&queues, &error));
    std::vector<std::string> on_device = queues_on_device(queues, "/dev/null", sysfs.root());
    std::sort(on_device.begin(), on_device.end());
    ASSERT_EQ((std::vector<std::string>{"A", "B", "Stopped"}), on_device);
    {
        QueueHold hold(journal, "/dev/null");
        ASSERT_TRUE(hold.take(on_device, &error));
        EXPECT_EQ("stopped", cupsd->queue_state("A"));
        EXPECT_EQ("stopped", cupsd->queue_state("B"));
        EXPECT_EQ("idle", cupsd->queue_state("Elsewhere"));
        EXPECT_EQ((std::vector<std::string>{"A", "B"}), noted());
        EXPECT_TRUE(hold.release(&error));
        EXPECT_EQ("idle", cupsd->queue_state("A"));
        EXPECT_EQ("idle", cupsd->queue_state("B"));
        EXPECT_TRUE(noted().empty());
        ASSERT_TRUE(hold.take({"A"}, &error));
        EXPECT_EQ("stopped", cupsd->queue_state("A"));
    }
    EXPECT_EQ("idle", cupsd->queue_state("A"));
    EXPECT_EQ("stopped", cupsd->queue_state("Stopped"));
    EXPECT_EQ("idle", cupsd->queue_state("Elsewhere"));
    EXPECT_TRUE(noted().empty());
}

TEST_F(CupsGlue, AQueueThatCannotBeStoppedStopsNothing)
{
    add("A", "serial:/dev/null");
    QueueHold hold(journal, "/dev/null");
    CupsError error;
    EXPECT_FALSE(hold.take({"A", "Missing"}, &error));
    EXPECT_EQ(CUPS_NO_QUEUE, error.problem);
    EXPECT_EQ("Missing", error.queue);
    EXPECT_EQ("idle", cupsd->queue_state("A"));
    EXPECT_TRUE(noted().empty());
}

TEST_F(CupsGlue, NothingIsStoppedWithoutItsNote)
{
    add("A", "serial:/dev/null");
    std::filesystem::create_directories(journal);
    std::filesystem::permissions(journal, std::filesystem::perms(0777));
    QueueHold hold(journal, "/dev/null");
    CupsError error;
    EXPECT_FALSE(hold.take({"A"}, &error));
    EXPECT_EQ(CUPS_JOURNAL_UNSAFE, error.problem);
    EXPECT_EQ("idle", cupsd->queue_state("A"));
}

TEST_F(CupsGlue, AQueueLeftStoppedByAKilledRunIsStartedByTheNextRunOnItsDevice)
{
    add("Left", "serial:/dev/null");
    add("ByHand", "serial:/dev/null");
    add("Elsewhere", "serial:/dev/zero");
    add("Restarted", "serial:/dev/null");
    CupsError error;
    // As a run killed while it held them leaves them: noted and stopped.
    ASSERT_TRUE(journal_ready(journal, &error));
    for (const char *queue : {"Left", "Elsewhere", "Restarted"}) {
        ASSERT_TRUE(note_stopped(journal, queue, queue == std::string("Elsewhere") ? "/dev/zero" : "/dev/null", &error));
        ASSERT_TRUE(cupsd->stop_queue(queue));
    }
    ASSERT_TRUE(note_stopped(journal, "Removed", "/dev/null", &error));
    ASSERT_TRUE(cupsd->stop_queue("ByHand"));
    ASSERT_EQ(0, run_program({"cupsenable", "Restarted"}));

    EXPECT_TRUE(restart_queues_left_stopped(journal, "/dev/null", &error));
    EXPECT_EQ("idle", cupsd->queue_state("Left"));
    EXPECT_EQ("idle", cupsd->queue_state("Restarted"));
    EXPECT_EQ("stopped", cupsd->queue_state("ByHand"));
    EXPECT_EQ("stopped", cupsd->queue_state("Elsewhere"));
    EXPECT_EQ(std::vector<std::string>{"Elsewhere"}, noted());
}

TEST_F(CupsGlue, AServerThatRefusesTheStopIsToldApartAndNothingIsLeftStoppedOrNoted)
{
    PrivateCupsd refusing(CUPSD_REFUSES_STOPS);
    ASSERT_TRUE(refusing.running());
    ASSERT_TRUE(refusing.add_queue("A", "serial:/dev/null", true));
    ASSERT_TRUE(refusing.add_queue("B", "serial:/dev/null", true));
    CupsError error;
    {
        QueueHold hold(journal, "/dev/null");
        EXPECT_FALSE(hold.take({"A", "B"}, &error));
    }
    EXPECT_EQ(CUPS_NOT_ALLOWED, error.problem);
    EXPECT_EQ("A", error.queue);
    EXPECT_EQ("idle", refusing.queue_state("A"));
    EXPECT_EQ("idle", refusing.queue_state("B"));
    EXPECT_TRUE(noted().empty());
    cupsd->use();
}

TEST_F(CupsGlue, AServerThatDoesNotAnswerIsToldApartAndStopsNothing)
{
    add("A", "serial:/dev/null");
    // Nothing listens on port 1 of the loopback.
    cupsSetServer("127.0.0.1:1");
    std::vector<CupsQueue> queues;
    CupsError listed, taken;
    bool listed_ok = cups_queues(&queues, &listed);
    QueueHold hold(journal, "/dev/null");
    bool taken_ok = hold.take({"A"}, &taken);
    cupsSetServer(cupsd->server().c_str());
    EXPECT_FALSE(listed_ok);
    EXPECT_EQ(CUPS_UNREACHABLE, listed.problem);
    EXPECT_FALSE(taken_ok);
    EXPECT_EQ(CUPS_UNREACHABLE, taken.problem);
    EXPECT_EQ("idle", cupsd->queue_state("A"));
    EXPECT_TRUE(noted().empty());
}

}  // namespace
