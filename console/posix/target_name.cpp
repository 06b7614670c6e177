#include "console/posix/target_name.h"

namespace {

bool starts_with(const std::string &text, const char *start)
{
    return text.compare(0, std::char_traits<char>::length(start), start) == 0;
}

}  // namespace

TargetName target_of_name(const std::string &name)
{
    if (starts_with(name, "usb:"))
        return {true, DEVICE_USB_CLASS, name.substr(4)};
    if (starts_with(name, "/dev/usb/"))
        return {true, DEVICE_USB_CLASS, name};
    if (starts_with(name, "/dev/"))
        return {true, DEVICE_SERIAL, name};
    return {false, DEVICE_SERIAL, std::string()};
}
