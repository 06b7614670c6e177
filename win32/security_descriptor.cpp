#include "win32/security_descriptor.h"

#include <sddl.h>

SecurityDescriptor::SecurityDescriptor(const wchar_t *sddl)
{
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor_, NULL))
        descriptor_ = NULL;
}

SecurityDescriptor::~SecurityDescriptor()
{
    LocalFree(descriptor_);
}

bool is_administrator_or_system(PSID sid)
{
    return IsWellKnownSid(sid, WinBuiltinAdministratorsSid) || IsWellKnownSid(sid, WinLocalSystemSid);
}

bool others_are_granted(const ACL *dacl, ACCESS_MASK rights)
{
    if (dacl == NULL)
        return true;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        ACE_HEADER *header = NULL;
        if (!GetAce(const_cast<ACL *>(dacl), i, reinterpret_cast<void **>(&header)))
            return true;
        if ((header->AceFlags & INHERIT_ONLY_ACE) || header->AceType == ACCESS_DENIED_ACE_TYPE)
            continue;
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE)
            return true;
        ACCESS_ALLOWED_ACE *ace = reinterpret_cast<ACCESS_ALLOWED_ACE *>(header);
        if ((ace->Mask & rights) && !is_administrator_or_system(&ace->SidStart))
            return true;
    }
    return false;
}
