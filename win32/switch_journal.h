// The switch journal: one note per plain COM queue that a run has pointed
// at "FILE:", the queue's name with its own port, written before the switch
// and removed once the port is back, so that a run killed in between leaves
// the next run, under whichever account it runs, a note of what to give
// back. It lives under HKEY_LOCAL_MACHINE, which every account reads and
// only administrators and SYSTEM may write. Earlier versions kept it under
// each user's own key, which is still read (and emptied) so that an upgrade
// strands nothing. Names travel as UTF-8 and are stored in UTF-16.
#ifndef VX318UT_WIN32_SWITCH_JOURNAL_H
#define VX318UT_WIN32_SWITCH_JOURNAL_H

#include <windows.h>

#include <string>
#include <vector>

// Why a switch was refused: its note could not be written, or the journal's
// key is one that others than administrators and SYSTEM may write.
const DWORD JOURNAL_NOT_WRITABLE = 0x20000002;

extern const wchar_t JOURNAL_KEY[];

struct SwitchNote {
    std::wstring value;  // the value's name as stored, to remove it by
    std::string queue;   // "" when the name cannot be kept whole
    std::string port;    // "" when the data is no string
    bool legacy;         // under the user's own key, from an earlier version
};

// Whether a note can be written now: the key is there, or made, with the
// journal's security.
bool journal_writable(void);

// false when the note could not be written: then nothing may be switched.
bool note_switch(const char *queue, const char *port);
void forget_switch(const char *queue);
void forget_note(const SwitchNote &note);

// Every note, read before any is acted on: a key may not change while its
// values are being listed. A machine key that others may write gives none.
std::vector<SwitchNote> journal_notes(void);
// The notes of one queue.
std::vector<SwitchNote> journal_notes_of(const char *queue);

#endif
