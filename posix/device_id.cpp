#include "posix/device_id.h"

#include <cstring>
#include <initializer_list>
#include <strings.h>

namespace {

std::string trimmed(const std::string &text)
{
    const char *spaces = " \t";
    std::string::size_type first = text.find_first_not_of(spaces);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

}  // namespace

std::string device_id_field(const std::string &device_id, const char *key)
{
    std::string::size_type start = 0;
    while (start < device_id.size()) {
        std::string::size_type end = device_id.find(';', start);
        if (end == std::string::npos) end = device_id.size();
        std::string field = device_id.substr(start, end - start);
        std::string::size_type colon = field.find(':');
        if (colon != std::string::npos && strcasecmp(trimmed(field.substr(0, colon)).c_str(), key) == 0)
            return trimmed(field.substr(colon + 1));
        start = end + 1;
    }
    return "";
}

namespace {

// The field of the first of keys that the ID has.
std::string first_field(const std::string &device_id, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        std::string value = device_id_field(device_id, key);
        if (!value.empty()) return value;
    }
    return "";
}

}  // namespace

UsbIdentity usb_identity(const std::string &device_id)
{
    UsbIdentity identity;
    identity.make = first_field(device_id, {"MANUFACTURER", "MFG"});
    identity.model = first_field(device_id, {"MODEL", "MDL"});
    identity.serial = first_field(device_id, {"SERIALNUMBER", "SERN", "SN"});
    const std::string &make = identity.make;
    if (!make.empty() && identity.model.size() > make.size() &&
        strncasecmp(identity.model.c_str(), make.c_str(), make.size()) == 0 && identity.model[make.size()] == ' ')
        identity.model = trimmed(identity.model.substr(make.size()));
    return identity;
}

bool is_vx318_device(const std::string &device_id)
{
    UsbIdentity identity = usb_identity(device_id);
    return strncasecmp(identity.make.c_str(), "Quillon", std::strlen("Quillon")) == 0 &&
           strcasecmp(identity.model.c_str(), "VX-318") == 0;
}
