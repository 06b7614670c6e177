#include "win32/port_redirect.h"

#include <string>

#include "win32/app_state.h"
#include "win32/queue_info.h"
#include "win32/queue_lock.h"
#include "win32/switch_journal.h"
#include "win32/wide_text.h"

namespace {

const char FILE_PORT[] = "FILE:";
const wchar_t FILE_PORT_WIDE[] = L"FILE:";

// An exchange holds the queue's device, whatever the session did meanwhile.
bool s_switched;

// The note comes first, so that no moment exists in which the queue is
// on "FILE:" with nothing to tell; without it, nothing is switched.
bool take_port(void)
{
    if (!note_switch(g_app.printer_name, g_app.port_name))
        return false;
    if (!set_queue_port(g_app.printer_name, FILE_PORT))
        forget_switch(g_app.printer_name);
    return true;
}

// After a failed restore the note stays for the next start to act on.
void give_port_back(void)
{
    if (set_queue_port(g_app.printer_name, g_app.port_name))
        forget_switch(g_app.printer_name);
}

// The ports of a COM queue as the spooler names them: "COM1:", or a list
// of such, "COM1:,COM2:". Classifying by the beginning alone would let a
// note give a queue "COM1:,LPT1:" or "COM1:\\server\share" as well.
int is_com_port_list(const char *port)
{
    for (const char *p = port;; ++p) {
        if (classify_port(p) != PORT_COM || p[3] < '0' || p[3] > '9')
            return 0;
        p += 3;
        while (*p >= '0' && *p <= '9')
            ++p;
        if (*p == ':')
            ++p;
        if (*p == '\0')
            return 1;
        if (*p != ',')
            return 0;
    }
}

// A note is acted on with the rights of whoever runs, and an earlier
// version's journal, under the user's own key, may hold notes of any
// process of the user: only a note the program itself could have written
// is acted on, for a local queue of the driver it serves whose own port is
// a plain COM port.
int note_is_ours(const SwitchNote &note, const PRINTER_INFO_2W &info)
{
    const DWORD local = PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_NETWORK;
    return (info.Attributes & local) == PRINTER_ATTRIBUTE_LOCAL && info.pDriverName
           && lstrcmpW(info.pDriverName, DRIVER_NAME_WIDE) == 0 && is_com_port_list(note.port.c_str());
}

void act_on_note(const SwitchNote &note)
{
    // A name with a server part is another computer's queue; an empty one
    // names none.
    if (note.queue.empty() || note.queue.compare(0, 2, "\\\\") == 0) {
        forget_note(note);
        return;
    }
    QueueInfo queue(note.queue.c_str(), NULL);
    // A queue that cannot be read now is tried again at the next start.
    if (queue.info() == NULL)
        return;
    if (!note_is_ours(note, *queue.info())) {
        forget_note(note);
        return;
    }
    // One whose port someone has set since is no longer ours to change.
    const wchar_t *port = queue.info()->pPortName;
    if ((port && lstrcmpW(port, FILE_PORT_WIDE) != 0) || set_queue_port(note.queue.c_str(), note.port.c_str()))
        forget_note(note);
}

}  // namespace

int set_queue_port(const char *printer_name, const char *port_name)
{
    // The Windows 95 family lets the program open a serial port that a queue
    // prints to, so its queues are left as they are.
    if (g_app.platform == 1)
        return 1;

    std::wstring port;
    if (!wide_from_utf8(port_name, port))
        return 0;
    PRINTER_DEFAULTSW defaults = {NULL, NULL, PRINTER_ALL_ACCESS};
    QueueInfo queue(printer_name, &defaults);
    if (queue.info() == NULL)
        return 0;
    // Everything else goes back exactly as it was read.
    queue.info()->pPortName = &port[0];
    return SetPrinterW(queue.handle(), 2, reinterpret_cast<BYTE *>(queue.info()), 0) ? 1 : 0;
}

int switch_port_to_file(DWORD *why)
{
    // A lock that could not be made at all is tried again later, as a busy
    // one is.
    if (!take_queue_lock(g_app.printer_name, 0, why)) {
        if (*why != LOCK_HELD_BY_OTHER_USER)
            *why = ERROR_BUSY;
        return 0;
    }
    if (g_app.port_kind != PORT_COM || s_switched)
        return 1;
    if (!take_port()) {
        release_queue_lock();
        *why = JOURNAL_NOT_WRITABLE;
        return 0;
    }
    s_switched = true;
    return 1;
}

void restore_port(void)
{
    if (g_app.port_kind == PORT_COM && s_switched) {
        give_port_back();
        s_switched = false;
    }
    release_queue_lock();
}

void session_may_end(void)
{
    if (s_switched)
        give_port_back();
}

// A note that cannot be written now leaves the queue on its own port: the
// exchange then goes on beside the spooler.
void session_goes_on(void)
{
    if (s_switched)
        take_port();
}

void restore_queues_left_switched(void)
{
    // A queue whose lock another run holds is that run's to give back.
    for (const SwitchNote &note : journal_notes()) {
        if (take_queue_lock(note.queue.c_str(), 0)) {
            act_on_note(note);
            release_queue_lock();
        }
    }
}

void restore_queue_left_switched(const char *queue)
{
    for (const SwitchNote &note : journal_notes_of(queue))
        act_on_note(note);
}

bool is_file_port(const char *port)
{
    return lstrcmpiA(port, FILE_PORT) == 0;
}
