#include "win32/folder_writers.h"

#include <aclapi.h>
#include <sddl.h>

namespace {

const char *const TRUSTED_SIDS[] = {
    "S-1-5-32-544",  // Administrators
    "S-1-5-18",      // SYSTEM
    "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464",  // TrustedInstaller
    "S-1-3-0",       // CREATOR OWNER: only a user who may add a file becomes one
};

// Writing or appending to a file, adding a file or a folder to a folder,
// and taking the entry list or the ownership.
const ACCESS_MASK WRITE_RIGHTS =
    FILE_WRITE_DATA | FILE_APPEND_DATA | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

bool trusted(const std::string &sid, const std::string &self)
{
    if (!sid.empty() && sid == self)
        return true;
    for (const char *known : TRUSTED_SIDS) {
        if (sid == known)
            return true;
    }
    return false;
}

// An entry that only folders below inherit grants nothing on the files of
// this one.
bool reaches_folder_or_files(BYTE flags)
{
    return !(flags & INHERIT_ONLY_ACE) || (flags & OBJECT_INHERIT_ACE);
}

std::string sid_text(PSID sid)
{
    char *text = nullptr;
    if (!sid || !IsValidSid(sid) || !ConvertSidToStringSidA(sid, &text))
        return std::string();
    std::string result = text;
    LocalFree(text);
    return result;
}

// The plain and the conditional allow entries name their SID right after
// the mask; the object kinds lay theirs out otherwise and count as naming
// none. An entry that cannot be read counts as one that lets anyone write.
FolderAce folder_ace(const ACE_HEADER *header)
{
    if (!header)
        return {true, 0, GENERIC_ALL, std::string()};
    FolderAce ace = {false, header->AceFlags, 0, std::string()};
    switch (header->AceType) {
    case ACCESS_ALLOWED_ACE_TYPE:
    case ACCESS_ALLOWED_CALLBACK_ACE_TYPE: {
        const ACCESS_ALLOWED_ACE *allowed = reinterpret_cast<const ACCESS_ALLOWED_ACE *>(header);
        ace.allows = true;
        ace.mask = allowed->Mask;
        ace.sid = sid_text(const_cast<DWORD *>(&allowed->SidStart));
        break;
    }
    case ACCESS_ALLOWED_OBJECT_ACE_TYPE:
    case ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE:
        ace.allows = true;
        ace.mask = reinterpret_cast<const ACCESS_ALLOWED_ACE *>(header)->Mask;
        break;
    }
    return ace;
}

class TokenHandle {
public:
    TokenHandle() { OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token_); }
    ~TokenHandle()
    {
        if (token_)
            CloseHandle(token_);
    }
    TokenHandle(const TokenHandle &) = delete;
    TokenHandle &operator=(const TokenHandle &) = delete;
    HANDLE get() const { return token_; }

private:
    HANDLE token_ = nullptr;
};

std::string token_user(HANDLE token)
{
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size ? size : 1);
    if (!GetTokenInformation(token, TokenUser, buffer.data(), size, &size))
        return std::string();
    return sid_text(reinterpret_cast<TOKEN_USER *>(buffer.data())->User.Sid);
}

bool token_elevated(HANDLE token)
{
    TOKEN_ELEVATION elevation = {};
    DWORD size = 0;
    return GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size)
           && elevation.TokenIsElevated;
}

bool member_of_administrators(void)
{
    BYTE sid[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof sid;
    BOOL member = FALSE;
    return CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, sid, &size)
           && CheckTokenMembership(nullptr, sid, &member) && member;
}

}  // namespace

bool others_may_write(const FolderSecurity &security, const std::string &self)
{
    if (!security.has_dacl || !trusted(security.owner, self))
        return true;
    for (const FolderAce &ace : security.aces) {
        if (ace.allows && (ace.mask & WRITE_RIGHTS) && reaches_folder_or_files(ace.flags)
            && !trusted(ace.sid, self))
            return true;
    }
    return false;
}

FolderWriters folder_writers(const std::wstring &folder, const std::string &self, DWORD *error)
{
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD rc = GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT,
                                           OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                                           nullptr, &dacl, nullptr, &descriptor);
    if (rc != ERROR_SUCCESS) {
        *error = rc;
        return FOLDER_UNKNOWN;
    }
    FolderSecurity security = {dacl != nullptr, sid_text(owner), {}};
    for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
        void *ace = nullptr;
        security.aces.push_back(folder_ace(GetAce(dacl, i, &ace) ? static_cast<const ACE_HEADER *>(ace) : nullptr));
    }
    LocalFree(descriptor);
    return others_may_write(security, self) ? FOLDER_OTHERS_WRITE : FOLDER_ADMINS_ONLY;
}

bool run_has_admin_rights(std::string *self)
{
    const TokenHandle token;
    *self = token.get() ? token_user(token.get()) : std::string();
    return (token.get() && token_elevated(token.get())) || member_of_administrators() || *self == "S-1-5-18";
}
