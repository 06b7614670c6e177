#include "link/security_descriptor.h"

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
