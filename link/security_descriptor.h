// A security descriptor made from its SDDL text, freed when it goes.
#ifndef VX318UT_SECURITY_DESCRIPTOR_H
#define VX318UT_SECURITY_DESCRIPTOR_H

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

#endif
