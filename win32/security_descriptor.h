// A security descriptor made from its SDDL text, freed when it goes, and
// whether a descriptor's rights let others than administrators and SYSTEM
// do what only they may.
#ifndef VX318UT_WIN32_SECURITY_DESCRIPTOR_H
#define VX318UT_WIN32_SECURITY_DESCRIPTOR_H

#include <windows.h>

class SecurityDescriptor {
public:
    explicit SecurityDescriptor(const wchar_t *sddl);
    ~SecurityDescriptor();
    SecurityDescriptor(const SecurityDescriptor &) = delete;
    SecurityDescriptor &operator=(const SecurityDescriptor &) = delete;

    // Null when the text could not be made into one.
    PSECURITY_DESCRIPTOR get() const { return descriptor_; }

private:
    PSECURITY_DESCRIPTOR descriptor_ = NULL;
};

bool is_administrator_or_system(PSID sid);

// Whether DACL lets anyone but administrators and SYSTEM have any of
// RIGHTS: a missing one lets everyone, and an entry of a kind not read here
// counts as one that lets.
bool others_are_granted(const ACL *dacl, ACCESS_MASK rights);

#endif
