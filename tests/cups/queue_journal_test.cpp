// The journal of stopped queues on its own: what it keeps, and what it will
// not act on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "posix/queue_journal.h"

namespace {

class QueueJournal : public ::testing::Test {
protected:
    QueueJournal()
    {
        char pattern[] = "/tmp/vx318-journal-XXXXXX";
        if (mkdtemp(pattern)) base = pattern;
        dir = base + "/stopped-queues";
    }
    ~QueueJournal() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(base, ignored);
    }
    std::vector<StoppedNote> notes()
    {
        std::vector<StoppedNote> found;
        CupsError error;
        EXPECT_TRUE(stopped_notes(dir, &found, &error));
        return found;
    }
    void write(const std::string &name, const std::string &text) { write_file(dir + "/" + name, text); }
    static void write_file(const std::string &path, const std::string &text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string base;
    std::string dir;
};

TEST_F(QueueJournal, ANoteKeptUntilItIsForgotten)
{
    CupsError error;
    EXPECT_TRUE(notes().empty());
    dir = base + "/vx318ut/stopped-queues";
    ASSERT_TRUE(journal_ready(dir, &error));
    struct stat info;
    ASSERT_EQ(0, stat(dir.c_str(), &info));
    EXPECT_EQ(0755u, info.st_mode & 07777);
    ASSERT_TRUE(note_stopped(dir, "Kasse-1", "/dev/ttyUSB0", &error));
    ASSERT_TRUE(note_stopped(dir, "Caf\xc3\xa9", "/dev/usb/lp0", &error));
    std::vector<StoppedNote> found = notes();
    ASSERT_EQ(2u, found.size());
    std::map<std::string, std::string> by_queue;
    for (const StoppedNote &note : found) by_queue[note.queue] = note.device_path;
    EXPECT_EQ("/dev/ttyUSB0", by_queue["Kasse-1"]);
    EXPECT_EQ("/dev/usb/lp0", by_queue["Caf\xc3\xa9"]);
    forget_stopped(dir, "Kasse-1");
    found = notes();
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ("Caf\xc3\xa9", found[0].queue);
}

TEST_F(QueueJournal, NothingThatTheJournalDidNotWriteIsTaken)
{
    CupsError error;
    ASSERT_TRUE(journal_ready(dir, &error));
    write("relative", "dev/ttyS0\n");
    write("no-line-end", "/dev/ttyS0");
    write("two-lines", "/dev/ttyS0\n/dev/ttyS1\n");
    write("control", "/dev/tty\x1bS0\n");
    write("empty", "");
    write("too-long", "/" + std::string(5000, 'a') + "\n");
    write("#aside", "/dev/ttyS0\n");
    write("with space", "/dev/ttyS0\n");
    std::filesystem::create_directory(dir + "/folder");
    ASSERT_EQ(0, symlink((dir + "/kept").c_str(), (dir + "/link").c_str()));
    write("kept", "/dev/ttyS0\n");
    // Another account's note, where CI runs as root and may give one away.
    write("foreign", "/dev/ttyS0\n");
    if (geteuid() == 0) {
        ASSERT_EQ(0, chown((dir + "/foreign").c_str(), 65534, 65534));
    } else {
        forget_stopped(dir, "foreign");
    }
    std::vector<StoppedNote> found = notes();
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ("kept", found[0].queue);
    EXPECT_EQ("/dev/ttyS0", found[0].device_path);
}

TEST_F(QueueJournal, AFolderThatOthersMayChangeIsNotUsed)
{
    CupsError error;
    ASSERT_TRUE(journal_ready(dir, &error));
    ASSERT_TRUE(note_stopped(dir, "Kasse-1", "/dev/ttyUSB0", &error));
    for (mode_t mode : {0775, 0757, 01777}) {
        ASSERT_EQ(0, chmod(dir.c_str(), mode));
        std::vector<StoppedNote> found;
        error = CupsError{};
        EXPECT_FALSE(stopped_notes(dir, &found, &error)) << std::oct << mode;
        EXPECT_EQ(CUPS_JOURNAL_UNSAFE, error.problem);
        EXPECT_TRUE(found.empty());
        error = CupsError{};
        EXPECT_FALSE(journal_ready(dir, &error));
        EXPECT_EQ(CUPS_JOURNAL_UNSAFE, error.problem);
    }
    ASSERT_EQ(0, chmod(dir.c_str(), 0755));
    // Through a folder above it that others may write, another account
    // could move the journal away or put another in its place.
    for (mode_t mode : {0777, 0775}) {
        ASSERT_EQ(0, chmod(base.c_str(), mode));
        std::vector<StoppedNote> found;
        error = CupsError{};
        EXPECT_FALSE(stopped_notes(dir, &found, &error)) << std::oct << mode;
        EXPECT_EQ(CUPS_JOURNAL_UNSAFE, error.problem);
        error = CupsError{};
        EXPECT_FALSE(journal_ready(dir, &error)) << std::oct << mode;
    }
    // Sticky, as /tmp is, it lets no one move what is not theirs.
    ASSERT_EQ(0, chmod(base.c_str(), 01777));
    EXPECT_TRUE(journal_ready(dir, &error));
    ASSERT_EQ(0, chmod(base.c_str(), 0700));
    std::string link = base + "/link";
    ASSERT_EQ(0, symlink(dir.c_str(), link.c_str()));
    std::vector<StoppedNote> found;
    EXPECT_FALSE(stopped_notes(link, &found, &error));
    EXPECT_EQ(CUPS_JOURNAL_UNSAFE, error.problem);
}

TEST_F(QueueJournal, ANoteThatCannotBeWrittenSaysWhy)
{
    CupsError error;
    write_file(base + "/file", "");
    EXPECT_FALSE(journal_ready(base + "/file/stopped-queues", &error));
    EXPECT_EQ(CUPS_JOURNAL_FAILED, error.problem);
    EXPECT_EQ(ENOTDIR, error.number);
    error = CupsError{};
    EXPECT_FALSE(note_stopped(base + "/missing", "Kasse-1", "/dev/ttyS0", &error));
    EXPECT_EQ(CUPS_JOURNAL_FAILED, error.problem);
    EXPECT_EQ(ENOENT, error.number);
}

}  // namespace
