// Who besides administrators may write to a folder. A run with
// administrator rights takes no code from a folder where a user without
// them could have left a module: it would run with the run's rights.
#ifndef VX318UT_WIN32_FOLDER_WRITERS_H
#define VX318UT_WIN32_FOLDER_WRITERS_H

#include <windows.h>

#include <string>
#include <vector>

// An entry of a folder's access list, as far as the question goes.
struct FolderAce {
    bool allows;       // an entry that grants; one that denies takes no writer away here
    BYTE flags;        // its inheritance flags
    ACCESS_MASK mask;
    std::string sid;   // as text ("S-1-5-32-545"); "" where the entry names no plain SID
};

struct FolderSecurity {
    bool has_dacl;     // without an access list, everyone may do anything
    std::string owner; // as text; an owner may always rewrite the list
    std::vector<FolderAce> aces;
};

// Whether anyone but Administrators, SYSTEM, TrustedInstaller, CREATOR
// OWNER and SELF, the run's own account, may add or change a file in the
// folder: an owner other than these, or an entry for another SID that
// grants the right to write or append a file or to add one, or to rewrite
// the access list or the owner, on the folder or on the files it holds.
// SELF is left out because the question is asked only of a run with
// administrator rights: what its account may write, the run could do
// itself.
bool others_may_write(const FolderSecurity &security, const std::string &self);

enum FolderWriters {
    FOLDER_ADMINS_ONLY,
    FOLDER_OTHERS_WRITE,
    FOLDER_UNKNOWN,  // its owner or access list cannot be read
};

// FOLDER's owner and access list read and judged as others_may_write does;
// *error gets the system's code for FOLDER_UNKNOWN.
FolderWriters folder_writers(const std::wstring &folder, const std::string &self, DWORD *error);

// Whether this process has administrator rights: elevated, a member of
// Administrators, or running as SYSTEM. *self gets its account's SID as
// text.
bool run_has_admin_rights(std::string *self);

#endif
