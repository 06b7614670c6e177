// What a security descriptor read back from an object grants, for the
// tests that check who may hold the queue's lock and write the journal.
#ifndef VX318UT_TESTS_LINK_DACL_RIGHTS_H
#define VX318UT_TESTS_LINK_DACL_RIGHTS_H

#include <windows.h>

#include <map>
#include <string>

std::wstring sid_text(PSID sid);

// The rights each SID (as text) is allowed on the object itself, entries
// that only pass to children left out; a null DACL grants everyone
// everything, shown as "(no DACL)".
std::map<std::wstring, ACCESS_MASK> rights_granted(PSECURITY_DESCRIPTOR descriptor);

#endif
