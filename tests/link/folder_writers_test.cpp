// Who besides administrators may change what a folder holds, judged from its
// owner and access list as read from the system.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "win32/folder_writers.h"

namespace {

const char SELF[] = "S-1-5-21-1004336348-1177238915-682003330-1001";
const char OTHER_USER[] = "S-1-5-21-1004336348-1177238915-682003330-1002";
const char ADMINISTRATORS[] = "S-1-5-32-544";
const char SYSTEM[] = "S-1-5-18";
const char TRUSTED_INSTALLER[] = "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";
const char USERS[] = "S-1-5-32-545";
const char AUTHENTICATED_USERS[] = "S-1-5-11";
const char EVERYONE[] = "S-1-1-0";
const char INTERACTIVE[] = "S-1-5-4";
const char CREATOR_OWNER[] = "S-1-3-0";
const char ALL_PACKAGES[] = "S-1-15-2-1";

const BYTE BOTH = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
const BYTE BELOW = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE | INHERIT_ONLY_ACE;
const BYTE FILES_ONLY = OBJECT_INHERIT_ACE | INHERIT_ONLY_ACE;
const BYTE FOLDERS_ONLY = CONTAINER_INHERIT_ACE | INHERIT_ONLY_ACE;

const ACCESS_MASK FULL = FILE_ALL_ACCESS;
const ACCESS_MASK MODIFY = FILE_GENERIC_READ | FILE_GENERIC_WRITE | FILE_GENERIC_EXECUTE | DELETE;
const ACCESS_MASK READ_EXECUTE = FILE_GENERIC_READ | FILE_GENERIC_EXECUTE;

FolderAce allow(const char *sid, ACCESS_MASK mask, BYTE flags = BOTH)
{
    return {true, flags, mask, sid};
}

// What Windows gives a folder made under Program Files.
std::vector<FolderAce> program_files_aces()
{
    return {
        allow(TRUSTED_INSTALLER, FULL, CONTAINER_INHERIT_ACE), allow(TRUSTED_INSTALLER, GENERIC_ALL, FILES_ONLY),
        allow(SYSTEM, MODIFY, 0),                              allow(SYSTEM, GENERIC_ALL, BELOW),
        allow(ADMINISTRATORS, MODIFY, 0),                      allow(ADMINISTRATORS, GENERIC_ALL, BELOW),
        allow(USERS, READ_EXECUTE),                            allow(USERS, GENERIC_READ | GENERIC_EXECUTE, BELOW),
        allow(CREATOR_OWNER, GENERIC_ALL, BELOW),              allow(ALL_PACKAGES, READ_EXECUTE),
    };
}

std::vector<FolderAce> with(std::vector<FolderAce> aces, const FolderAce &more)
{
    aces.push_back(more);
    return aces;
}

TEST(FolderWriters, OnlyAdministratorsSystemTrustedInstallerAndTheRunsOwnAccountMayWrite)
{
    struct Case {
        const char *what;
        FolderSecurity security;
        bool others;
    };
    const std::vector<FolderAce> admin_only = {allow(ADMINISTRATORS, FULL), allow(SYSTEM, FULL)};
    const Case cases[] = {
        {"a folder under Program Files", {true, TRUSTED_INSTALLER, program_files_aces()}, false},
        {"owned by Administrators", {true, ADMINISTRATORS, admin_only}, false},
        {"owned by SYSTEM, the run's account may change it", {true, SYSTEM, with(admin_only, allow(SELF, FULL))},
         false},
        {"owned by the run's account", {true, SELF, admin_only}, false},
        {"no entry at all", {true, ADMINISTRATORS, {}}, false},
        {"users may read", {true, ADMINISTRATORS, with(admin_only, allow(USERS, READ_EXECUTE))}, false},
        {"users may change the folders below only",
         {true, ADMINISTRATORS, with(admin_only, allow(USERS, MODIFY, FOLDERS_ONLY))}, false},
        {"users are denied what they may not do",
         {true, ADMINISTRATORS, with(admin_only, {false, BOTH, FULL, USERS})}, false},
        {"a folder of C:\\: signed-in users may change it",
         {true, ADMINISTRATORS, with(admin_only, allow(AUTHENTICATED_USERS, MODIFY))}, true},
        {"users may add a file", {true, ADMINISTRATORS, with(admin_only, allow(USERS, FILE_ADD_FILE, 0))}, true},
        {"users may append to the files", {true, ADMINISTRATORS, with(admin_only, allow(USERS, FILE_APPEND_DATA))},
         true},
        {"users may change the files, not the folder",
         {true, ADMINISTRATORS, with(admin_only, allow(USERS, MODIFY, FILES_ONLY))}, true},
        {"everyone may write", {true, ADMINISTRATORS, with(admin_only, allow(EVERYONE, GENERIC_WRITE))}, true},
        {"the interactive user may change it",
         {true, ADMINISTRATORS, with(admin_only, allow(INTERACTIVE, MODIFY))}, true},
        {"another user may change it", {true, ADMINISTRATORS, with(admin_only, allow(OTHER_USER, FULL))}, true},
        {"users may rewrite the access list", {true, ADMINISTRATORS, with(admin_only, allow(USERS, WRITE_DAC, 0))},
         true},
        {"users may take it over", {true, ADMINISTRATORS, with(admin_only, allow(USERS, WRITE_OWNER, 0))}, true},
        {"an entry for no plain SID", {true, ADMINISTRATORS, with(admin_only, {true, BOTH, MODIFY, ""})}, true},
        {"owned by another user", {true, OTHER_USER, admin_only}, true},
        {"owned by Users", {true, USERS, admin_only}, true},
        {"no access list: everyone may do anything", {false, ADMINISTRATORS, {}}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.others, others_may_write(c.security, SELF));
    }
}

// The system's own folder, as it reads the list: only administrators may
// change it, and the run is one of them.
TEST(FolderWriters, SystemFolderIsForAdministratorsAndTheRunHasTheirRights)
{
    std::string self;
    EXPECT_TRUE(run_has_admin_rights(&self));
    EXPECT_EQ(self.rfind("S-1-5-", 0), 0u) << self;
    wchar_t system[MAX_PATH];
    ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
    DWORD error = 0;
    EXPECT_EQ(FOLDER_ADMINS_ONLY, folder_writers(system, self, &error));
    EXPECT_EQ(FOLDER_UNKNOWN, folder_writers(L"C:\\no such folder of vx318", self, &error));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, error);
}

}  // namespace
