#include "win32/port_redirect.h"

#include <vector>
#include <string>

#include "win32/app_state.h"
#include "win32/queue_info.h"
#include "win32/queue_lock.h"
#include "win32/switch_journal.h"
#include "win32/wide_text.h"

namespace {

const char FILE_PORT[] = "FILE:";
const wchar_t FILE_PORT_WIDE[] = L"FILE:";

// The queues switched now, by name, each with its own port: an exchange
// holds the queue's device, whatever the session did meanwhile. Every
// switch and restore is made under the one mutex, so that the end of a
// session, on a thread of its own, finds each queue either switched and
// listed, or not switched.
// A system lock rather than std::mutex, whose failure would throw: the
// window is built without exceptions.
SRWLOCK s_lock = SRWLOCK_INIT;
struct Switched {
    std::string queue;
    std::string port;
};
std::vector<Switched> s_switched;

std::vector<Switched>::iterator switched_of(const std::string &queue)
{
    auto at = s_switched.begin();
    while (at != s_switched.end() && at->queue != queue)
        ++at;
    return at;
}
bool s_ending;

class SwitchesHeld {
public:
    SwitchesHeld() { AcquireSRWLockExclusive(&s_lock); }
    ~SwitchesHeld() { ReleaseSRWLockExclusive(&s_lock); }
    SwitchesHeld(const SwitchesHeld &) = delete;
    SwitchesHeld &operator=(const SwitchesHeld &) = delete;
};

// The note comes first, so that no moment exists in which the queue is
// on "FILE:" with nothing to tell; without it, nothing is switched.
bool take_port(const std::string &queue, const std::string &port)
{
    if (!note_switch(queue.c_str(), port.c_str()))
        return false;
    if (!set_queue_port(queue.c_str(), FILE_PORT))
        forget_switch(queue.c_str());
    return true;
}

// After a failed restore the note stays for the next start to act on.
void give_port_back(const std::string &queue, const std::string &port)
{
    if (set_queue_port(queue.c_str(), port.c_str()))
        forget_switch(queue.c_str());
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

int switch_port_to_file(const QueueFacts &queue, DWORD *why)
{
    // A lock that could not be made at all is tried again later, as a busy
    // one is.
    if (!take_queue_lock(queue.name.c_str(), 0, why)) {
        if (*why != LOCK_HELD_BY_OTHER_USER)
            *why = ERROR_BUSY;
        return 0;
    }
    if (queue.kind != PORT_COM)
        return 1;
    const SwitchesHeld held;
    if (switched_of(queue.name) != s_switched.end())
        return 1;
    // Once the session ends, no queue may be left on "FILE:" by a switch
    // made after its ports were given back.
    if (s_ending) {
        release_queue_lock();
        *why = ERROR_BUSY;
        return 0;
    }
    if (!take_port(queue.name, queue.port)) {
        release_queue_lock();
        *why = JOURNAL_NOT_WRITABLE;
        return 0;
    }
    s_switched.push_back({queue.name, queue.port});
    return 1;
}

void restore_port(const QueueFacts &queue)
{
    if (queue.kind == PORT_COM) {
        const SwitchesHeld held;
        const auto switched = switched_of(queue.name);
        if (switched != s_switched.end()) {
            give_port_back(switched->queue, switched->port);
            s_switched.erase(switched);
        }
    }
    release_queue_lock();
}

void session_may_end(void)
{
    const SwitchesHeld held;
    s_ending = true;
    for (const Switched &switched : s_switched)
        give_port_back(switched.queue, switched.port);
}

// A note that cannot be written now leaves the queue on its own port: the
// exchange then goes on beside the spooler.
void session_goes_on(void)
{
    const SwitchesHeld held;
    s_ending = false;
    for (const Switched &switched : s_switched)
        take_port(switched.queue, switched.port);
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
