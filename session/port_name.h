// How port names are told apart: ASCII letters without regard to case, as
// the system does, and every other byte as it is, since the names come as
// UTF-8 and a code page's idea of case would make two ports one. The fleet
// runner's keys and the USB lines both keep to this, so that no two
// workers share a line.
#ifndef VX318UT_SESSION_PORT_NAME_H
#define VX318UT_SESSION_PORT_NAME_H

#include <string>

inline std::string folded_port_name(std::string name)
{
    for (char &c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return name;
}

#endif
