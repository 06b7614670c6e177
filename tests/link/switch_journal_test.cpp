// The switch journal of a plain COM queue against Wine's spooler and
// registry: what a failed switch, a failed restore and the repair at the
// next start leave of a queue's port and of its note.
#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>


#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/e2e_support.h"
#include "tests/link/dacl_rights.h"
#include "win32/app_state.h"
#include "win32/port_redirect.h"
#include "win32/queue_lock.h"
#include "win32/switch_journal.h"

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
    DWORD why = 0;
    switch_port_to_file(started_queue(), &why);
    EXPECT_EQ(e2e::journal_note("VX-318 never installed"), "");
    restore_port(started_queue());
    EXPECT_EQ(e2e::journal_note("VX-318 never installed"), "");
}

TEST(SwitchJournal, RestoreThatFailsKeepsTheNote)
{
    const char queue[] = "VX-318 COM going";
    ASSERT_TRUE(e2e::add_driver_queue(queue, "COM6:"));
    serve(queue, "COM6:");
    DWORD why = 0;
    ASSERT_EQ(switch_port_to_file(started_queue(), &why), 1);
    ASSERT_EQ(port_of(queue), "FILE:");
    ASSERT_EQ(e2e::journal_note(queue), "COM6:");

    ASSERT_TRUE(delete_queue(queue));
    restore_port(started_queue());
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
        bool legacy = false;         // in an earlier version's journal
    } cases[] = {
        {"VX-318 COM left on file", "COM6:", "FILE:", "COM6:", "COM6:", ""},
        {"VX-318 COM moved since", "COM6:", "COM12:", "COM6:", "COM12:", nullptr},
        {"VX-318 COM unreadable", nullptr, nullptr, "COM6:", "(none)", "COM6:"},
        {"VX-318 COM left by an earlier version", "COM6:", "FILE:", "COM12:", "COM12:", "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.queue);
        if (c.installed_port) {
            ASSERT_TRUE(e2e::add_driver_queue(c.queue, c.installed_port));
            serve(c.queue, c.port_now);
            ASSERT_EQ(set_queue_port(c.queue, c.port_now), 1);
        }
        ASSERT_TRUE(c.legacy ? e2e::write_legacy_journal_note(c.queue, c.note)
                             : e2e::write_journal_note(c.queue, c.note));
    }

    g_app.platform = 2;
    restore_queues_left_switched();

    for (const auto &c : cases) {
        SCOPED_TRACE(c.queue);
        EXPECT_EQ(port_of(c.queue), c.port_after);
        if (c.note_after) {
            EXPECT_EQ(c.legacy ? e2e::legacy_journal_note(c.queue) : e2e::journal_note(c.queue), c.note_after);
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

struct KeySecurity {
    std::wstring owner;
    bool protected_dacl = false;
    std::map<std::wstring, ACCESS_MASK> granted;  // by SID, for the key itself
};

KeySecurity security_of_journal()
{
    KeySecurity security;
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, e2e::SWITCH_JOURNAL, 0, READ_CONTROL | KEY_WOW64_64KEY, &key)
        != ERROR_SUCCESS)
        return security;
    DWORD size = 4096;
    std::vector<BYTE> buffer(size);
    const LONG rc = RegGetKeySecurity(key, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, buffer.data(),
                                      &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS)
        return security;
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (GetSecurityDescriptorOwner(buffer.data(), &owner, &defaulted) && owner)
        security.owner = sid_text(owner);
    GetSecurityDescriptorControl(buffer.data(), &control, &revision);
    security.protected_dacl = (control & SE_DACL_PROTECTED) != 0;
    security.granted = rights_granted(buffer.data());
    return security;
}

// The first switch makes the journal's key: administrators and SYSTEM may
// do anything with it, the users only read it, and nothing comes from the
// key above.
TEST(SwitchJournal, TheKeyIsMadeSoThatOnlyAdministratorsAndSystemMayWriteIt)
{
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\vx318ut");
    ASSERT_EQ(security_of_journal().owner, L"") << "the key is gone";
    const char queue[] = "VX-318 COM first";
    ASSERT_TRUE(e2e::add_driver_queue(queue, "COM6:"));
    serve(queue, "COM6:");
    DWORD why = 0;
    ASSERT_EQ(switch_port_to_file(started_queue(), &why), 1);
    const std::string noted = e2e::journal_note(queue);
    restore_port(started_queue());
    EXPECT_EQ(noted, "COM6:");

    const KeySecurity security = security_of_journal();
    EXPECT_EQ(security.owner, L"S-1-5-32-544");
    EXPECT_TRUE(security.protected_dacl);
    const std::map<std::wstring, ACCESS_MASK> expected = {
        {L"S-1-5-32-544", KEY_ALL_ACCESS}, {L"S-1-5-18", KEY_ALL_ACCESS}, {L"S-1-5-32-545", KEY_READ}};
    EXPECT_EQ(security.granted, expected);
    const ACCESS_MASK write = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | DELETE | WRITE_DAC | WRITE_OWNER;
    EXPECT_EQ(security.granted.at(L"S-1-5-32-545") & write, 0u) << "the users may not write";
}

// A journal key that others may write holds notes anybody could have left:
// none is acted on, and no switch is noted there. One this run may not
// write refuses the switch too: nothing is switched without a note.
TEST(SwitchJournal, NoSwitchWithoutANoteOnlyAdministratorsAndSystemMayWrite)
{
    const struct {
        const char *what;
        const wchar_t *security;
        bool notes_acted_on;
    } cases[] = {
        {"the users may write", L"O:BAD:P(A;;KA;;;BA)(A;;KA;;;SY)(A;;KA;;;BU)", false},
        {"owned by the users", L"O:BUD:P(A;;KA;;;BA)(A;;KA;;;SY)(A;;KR;;;BU)", false},
        {"this run may only read", L"O:BAD:P(A;;KA;;;SY)(A;;KR;;;BA)", true},
    };
    const char left[] = "VX-318 COM left";
    const char queue[] = "VX-318 COM refused";
    ASSERT_TRUE(e2e::add_driver_queue(left, "COM6:"));
    ASSERT_TRUE(e2e::add_driver_queue(queue, "COM6:"));
    g_app.platform = 2;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(set_queue_port(left, "FILE:"), 1);
        ASSERT_TRUE(e2e::write_journal_note(left, "COM6:"));
        ASSERT_TRUE(e2e::set_journal_security(c.security));

        restore_queues_left_switched();
        EXPECT_EQ(port_of(left), c.notes_acted_on ? "COM6:" : "FILE:");
        serve(queue, "COM6:");
        DWORD why = 0;
        const int switched = switch_port_to_file(started_queue(), &why);
        const std::string port_then = port_of(queue);
        if (switched)
            restore_port(started_queue());
        EXPECT_EQ(switched, 0);
        EXPECT_EQ(why, JOURNAL_NOT_WRITABLE);
        EXPECT_EQ(port_then, "COM6:");
        EXPECT_TRUE(take_queue_lock(queue, 0)) << "the refused switch let go of the lock";
        release_queue_lock();

        ASSERT_TRUE(e2e::set_journal_security(e2e::JOURNAL_SECURITY));
        e2e::forget_journal_note(left);
    }
}

}  // namespace
