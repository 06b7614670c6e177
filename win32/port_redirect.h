// Points a plain COM queue at "FILE:" while the program holds its serial
// device, and gives it its own port back afterwards.
//
// Before each switch the queue and its own port are noted in the switch
// journal (win32/switch_journal.h), and the note goes once the port is back,
// so that a run killed in between leaves the next run a note of what to
// give back.
#ifndef VX318UT_WIN32_PORT_REDIRECT_H
#define VX318UT_WIN32_PORT_REDIRECT_H

#include <windows.h>

#include "win32/queue_facts.h"

// Both names in UTF-8; the queue is opened by its exact name through the
// wide calls, so that the switch reaches the very queue it is meant for.
int set_queue_port(const char *printer_name, const char *port_name);

// Every printer operation on QUEUE runs between the two, on one thread,
// holding the queue's lock (win32/queue_lock.h) all that time: the switch
// takes it without waiting. It gives 0 when another run or thread holds the
// lock, or someone else its object, with *why ERROR_BUSY or
// LOCK_HELD_BY_OTHER_USER, and JOURNAL_NOT_WRITABLE
// (win32/switch_journal.h) when the switch could not be noted: then nothing
// may be sent, and no restore follows. The port itself changes only on
// PORT_COM queues. A switch inside another of the same queue holding the
// device changes nothing, and the first restore gives the port back: the
// queue's own port is always the one its session found, never "FILE:".
// Several queues may be switched at once, each by the thread of its own.
int switch_port_to_file(const QueueFacts &queue, DWORD *why);
void restore_port(const QueueFacts &queue);

// The session may end: every switched queue gets its own port back at
// once, and no new switch is made until it goes on. If the session goes on
// after all, the switches are made again for the exchanges that still hold
// their devices.
void session_may_end(void);
void session_goes_on(void);

// Gives every queue that a run ended without restoring its own port back,
// unless its port has been changed from "FILE:" since, and removes its
// note; the notes of earlier versions, under the user's own key, too. Runs
// first at start-up; a note whose queue's lock another run holds is that
// run's own, and stays.
void restore_queues_left_switched(void);

// The same for one queue, whose lock the caller holds.
void restore_queue_left_switched(const char *queue);

// Whether a queue's port is the one a switch points it at.
bool is_file_port(const char *port);

#endif
