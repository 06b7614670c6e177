#include "link/port_redirect.h"

#include <string>

#include "link/queue_info.h"
#include "link/queue_lock.h"
#include "link/wide_text.h"
#include "state/app_state.h"
#include "state/heap_block.h"

namespace {

const char FILE_PORT[] = "FILE:";
const wchar_t FILE_PORT_WIDE[] = L"FILE:";

// One value per switched queue: its name, and its own port as the data.
const char JOURNAL_KEY[] = "Software\\vx318ut\\Switched queues";

// An exchange holds the queue's device, whatever the session did meanwhile.
bool s_switched;

void note_switch(const char *printer_name, const char *port_name)
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, JOURNAL_KEY, 0, NULL, 0, KEY_SET_VALUE, NULL, &key, NULL)
        != ERROR_SUCCESS)
        return;
    RegSetValueExA(key, printer_name, 0, REG_SZ, reinterpret_cast<const BYTE *>(port_name),
                   lstrlenA(port_name) + 1);
    RegCloseKey(key);
}

void forget_switch(const char *printer_name)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, JOURNAL_KEY, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueA(key, printer_name);
    RegCloseKey(key);
}

// The note comes first, so that no moment exists in which the queue is
// on "FILE:" with nothing to tell.
void take_port(void)
{
    note_switch(g_app.printer_name, g_app.port_name);
    if (!set_queue_port(g_app.printer_name, FILE_PORT))
        forget_switch(g_app.printer_name);
}

// After a failed restore the note stays for the next start to act on.
void give_port_back(void)
{
    if (set_queue_port(g_app.printer_name, g_app.port_name))
        forget_switch(g_app.printer_name);
}

struct Note {
    char queue[TEXT_MAX];
    char port[TEXT_MAX];
};

DWORD count_notes(void)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, JOURNAL_KEY, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return 0;
    DWORD count = 0;
    if (RegQueryInfoKeyA(key, NULL, NULL, NULL, NULL, NULL, NULL, &count, NULL, NULL, NULL, NULL)
        != ERROR_SUCCESS)
        count = 0;
    RegCloseKey(key);
    return count;
}

// All notes are read before any is acted on: the key may not change while
// its values are being listed.
DWORD read_notes(Note *notes, DWORD most)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, JOURNAL_KEY, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return 0;
    DWORD count = 0;
    for (DWORD i = 0; count < most; ++i) {
        Note &note = notes[count];
        DWORD queue_size = sizeof note.queue;
        DWORD port_size = sizeof note.port - 1;
        DWORD type = 0;
        const LONG rc = RegEnumValueA(key, i, note.queue, &queue_size, NULL, &type,
                                      reinterpret_cast<BYTE *>(note.port), &port_size);
        // A value too long for a note is passed over; any other failure
        // (the key deleted meanwhile) would come again for every index.
        if (rc == ERROR_MORE_DATA)
            continue;
        if (rc != ERROR_SUCCESS)
            break;
        // A value of another type is no note of the program's: without a
        // port, it is dropped as one that names none.
        note.port[type == REG_SZ ? port_size : 0] = '\0';
        ++count;
    }
    RegCloseKey(key);
    return count;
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

// Any process of the user can write a note, and a run with more rights
// than that process would act on it: only a note the program itself could
// have written is acted on, for a local queue of the driver it serves whose
// own port is a plain COM port.
int note_is_ours(const Note &note, const PRINTER_INFO_2W &info)
{
    const DWORD local = PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_NETWORK;
    return (info.Attributes & local) == PRINTER_ATTRIBUTE_LOCAL && info.pDriverName
           && lstrcmpW(info.pDriverName, DRIVER_NAME_WIDE) == 0 && is_com_port_list(note.port);
}

void act_on_note(const Note &note)
{
    // A name with a server part is another computer's queue; an empty one
    // names none.
    if (note.queue[0] == '\0' || (note.queue[0] == '\\' && note.queue[1] == '\\')) {
        forget_switch(note.queue);
        return;
    }
    QueueInfo queue(note.queue, NULL);
    // A queue that cannot be read now is tried again at the next start.
    if (queue.info() == NULL)
        return;
    if (!note_is_ours(note, *queue.info())) {
        forget_switch(note.queue);
        return;
    }
    // One whose port someone has set since is no longer ours to change.
    const wchar_t *port = queue.info()->pPortName;
    if ((port && lstrcmpW(port, FILE_PORT_WIDE) != 0) || set_queue_port(note.queue, note.port))
        forget_switch(note.queue);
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

int switch_port_to_file(void)
{
    if (!take_queue_lock(g_app.printer_name, 0)) {
        SetLastError(ERROR_BUSY);
        return 0;
    }
    if (g_app.port_kind != PORT_COM || s_switched)
        return 1;
    take_port();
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

void session_goes_on(void)
{
    if (s_switched)
        take_port();
}

void restore_queues_left_switched(void)
{
    const DWORD most = count_notes();
    if (most == 0 || most > MAXDWORD / sizeof(Note))
        return;
    HeapBlock block(most * sizeof(Note));
    Note *notes = reinterpret_cast<Note *>(block.get());
    if (notes == NULL)
        return;
    const DWORD count = read_notes(notes, most);
    // A queue whose lock another run holds is that run's to give back.
    for (DWORD i = 0; i < count; ++i) {
        if (take_queue_lock(notes[i].queue, 0)) {
            act_on_note(notes[i]);
            release_queue_lock();
        }
    }
}
