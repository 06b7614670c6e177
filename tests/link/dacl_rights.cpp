#include "tests/link/dacl_rights.h"

#include <sddl.h>

std::wstring sid_text(PSID sid)
{
    LPWSTR text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text))
        return L"?";
    std::wstring out = text;
    LocalFree(text);
    return out;
}

std::map<std::wstring, ACCESS_MASK> rights_granted(PSECURITY_DESCRIPTOR descriptor)
{
    std::map<std::wstring, ACCESS_MASK> rights;
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    if (!GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted) || !present || dacl == nullptr) {
        rights[L"(no DACL)"] = GENERIC_ALL;
        return rights;
    }
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        ACCESS_ALLOWED_ACE *ace = nullptr;
        if (GetAce(dacl, i, reinterpret_cast<void **>(&ace)) && ace->Header.AceType == ACCESS_ALLOWED_ACE_TYPE
            && !(ace->Header.AceFlags & INHERIT_ONLY_ACE))
            rights[sid_text(&ace->SidStart)] |= ace->Mask;
    }
    return rights;
}
