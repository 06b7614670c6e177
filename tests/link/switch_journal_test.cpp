// The switch journal of a plain COM queue against Wine's spooler and
// registry: what a failed switch, a failed restore and the repair at the
// next start leave of a queue's port and of its note.
#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>

#include <string>
#include <thread>
#include <vector>

#include "link/port_redirect.h"
#include "link/queue_lock.h"
#include "state/app_state.h"
#include "tests/app/e2e_support.h"

namespace {

// The queue's port, "(none)" when the queue cannot be read.
std::string port_of(const char *queue)
{
    HANDLE printer = nullptr;
    if (!OpenPrinterA(const_cast<char *>(queue), &printer, nullptr))
        return "(none)";
    DWORD needed = 0;
    GetPrinterA(printer, 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed + 1);
    std::string port = "(none)";
    if (GetPrinterA(printer, 2, buffer.data(), needed, &needed))
        port = reinterpret_cast<PRINTER_INFO_2A *>(buffer.data())->pPortName;
    ClosePrinter(printer);
    return port;
}

bool delete_queue(const char *queue)
{
    PRINTER_DEFAULTSA defaults = {nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer = nullptr;
    if (!OpenPrinterA(const_cast<char *>(queue), &printer, &defaults))
        return false;
    const BOOL ok = DeletePrinter(printer);
    ClosePrinter(printer);
    return ok != 0;
}

// The program's state for a plain COM queue on a Windows NT family system.
void serve(const char *queue, const char *port)
{
    g_app.platform = 2;
    g_app.port_kind = PORT_COM;
    lstrcpynA(g_app.printer_name, queue, TEXT_MAX);
    lstrcpynA(g_app.port_name, port, TEXT_MAX);
}

TEST(SwitchJournal, SwitchThatFailsLeavesNoNote)
{
    serve("VX-318 never installed", "COM6:");
    switch_port_to_file();
    EXPECT_EQ(e2e::journal_note("VX-318 never installed"), "");
    restore_port();
    EXPECT_EQ(e2e::journal_note("VX-318 never installed"), "");
}

TEST(SwitchJournal, RestoreThatFailsKeepsTheNote)
{
    const char queue[] = "VX-318 COM going";
    ASSERT_TRUE(e2e::add_driver_queue(queue, "COM6:"));
    serve(queue, "COM6:");
    switch_port_to_file();
    ASSERT_EQ(port_of(queue), "FILE:");
    ASSERT_EQ(e2e::journal_note(queue), "COM6:");

    ASSERT_TRUE(delete_queue(queue));
    restore_port();
    EXPECT_EQ(e2e::journal_note(queue), "COM6:") << "nothing left for the next start to act on";
}

// One start's repair over notes of every kind; the program repairs once per
// run, so all of them are in place before it starts.
TEST(SwitchJournal, RepairAtStartGivesBackOnlyWhatIsStillOnFile)
{
    const struct {
        const char *queue;
        const char *installed_port;  // nullptr: the queue does not exist
        const char *port_now;
        const char *note;
        const char *port_after;
        const char *note_after;      // nullptr: not looked at
    } cases[] = {
        {"VX-318 COM left on file", "COM6:", "FILE:", "COM6:", "COM6:", ""},
        {"VX-318 COM moved since", "COM6:", "COM12:", "COM6:", "COM12:", nullptr},
        {"VX-318 COM unreadable", nullptr, nullptr, "COM6:", "(none)", "COM6:"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.queue);
        if (c.installed_port) {
            ASSERT_TRUE(e2e::add_driver_queue(c.queue, c.installed_port));
            serve(c.queue, c.port_now);
            ASSERT_EQ(set_queue_port(c.queue, c.port_now), 1);
        }
        ASSERT_TRUE(e2e::write_journal_note(c.queue, c.note));
    }

    g_app.platform = 2;
    restore_queues_left_switched();

    for (const auto &c : cases) {
        SCOPED_TRACE(c.queue);
        EXPECT_EQ(port_of(c.queue), c.port_after);
        if (c.note_after) {
            EXPECT_EQ(e2e::journal_note(c.queue), c.note_after);
        }
    }
}

// A note whose queue's lock another run holds, from its switch to its
// restore, is that run's own: the repair leaves the note and the port alone.
TEST(SwitchJournal, RepairAtStartLeavesTheNoteOfAQueueAnotherRunHolds)
{
    const char queue[] = "VX-318 COM held";
    ASSERT_TRUE(e2e::add_driver_queue(queue, "COM6:"));
    serve(queue, "COM6:");
    ASSERT_EQ(set_queue_port(queue, "FILE:"), 1);
    ASSERT_TRUE(e2e::write_journal_note(queue, "COM6:"));

    HANDLE taken = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    int held = 0;
    std::thread holder([&] {
        held = take_queue_lock(queue, 0);
        SetEvent(taken);
        WaitForSingleObject(done, INFINITE);
        if (held)
            release_queue_lock();
    });
    WaitForSingleObject(taken, INFINITE);
    restore_queues_left_switched();
    const std::string port_while_held = port_of(queue);
    const std::string note_while_held = e2e::journal_note(queue);
    SetEvent(done);
    holder.join();
    CloseHandle(taken);
    CloseHandle(done);

    EXPECT_EQ(held, 1);
    EXPECT_EQ(port_while_held, "FILE:");
    EXPECT_EQ(note_while_held, "COM6:");
    // Once it has let go, the next start gives the port back.
    restore_queues_left_switched();
    EXPECT_EQ(port_of(queue), "COM6:");
    EXPECT_EQ(e2e::journal_note(queue), "");
}

}  // namespace
