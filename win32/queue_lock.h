// One lock per printer queue, shared by every run of both programs in every
// session: whoever holds it owns the printer's link and the queue's port
// switch until it lets go.
//
// The lock lives in the global namespace, where a console run as SYSTEM in
// the services' session and a window in a user's session meet. Its object
// is made with a security descriptor that lets only the programs' own users
// hold it: administrators, SYSTEM and the interactive user. An object of its
// name that one of them cannot open, or whose rights let others than
// administrators and SYSTEM do more than wait for it, was made by someone
// else (a process of another account squatting the name, or a run of an
// earlier version under another account), and the lock is "held by another
// user", not busy.
#ifndef VX318UT_WIN32_QUEUE_LOCK_H
#define VX318UT_WIN32_QUEUE_LOCK_H

#include <windows.h>

#include <string>

// Why the lock was not taken, besides ERROR_BUSY (another run of the
// programs holds it). Bit 29 marks a code of the program's own, which no
// system code can be.
const DWORD LOCK_HELD_BY_OTHER_USER = 0x20000001;

// The lock's object name for a queue named in UTF-8: "Global\vx318ut queue "
// and the SHA-256, in hex, of the name in UTF-16 upper-cased without regard
// to any locale, as the spooler compares names. Every account's run thus
// finds one name per queue, whatever the case, length or backslashes of the
// queue's name, and no two queues share one; it stays well within the
// MAX_PATH characters an object name may have. false for a name that is
// not valid UTF-8, which names no queue whole, or one that cannot be
// upper-cased.
bool queue_lock_name(const char *queue, std::wstring &out);

// Takes the queue's lock for the calling thread, waiting up to wait_ms. 1
// when taken; a thread that holds it already takes it again at once, and
// lets go as often, on that thread. 0 when another holds it all that time
// (another thread of this process too, or the lock of another queue is
// held by this thread), with *why, when given, ERROR_BUSY or LOCK_HELD_BY_OTHER_USER (or
// the system's code when the lock could not be made at all). A run that
// ended while holding it leaves it free.
int take_queue_lock(const char *queue, DWORD wait_ms, DWORD *why = nullptr);
void release_queue_lock(void);

#endif
