#include "console/computer_name.h"

#include <unistd.h>

#include <climits>

std::string computer_name(void)
{
    char name[HOST_NAME_MAX + 1] = "";
    if (gethostname(name, sizeof name) != 0 || name[0] == '\0')
        return "computer";
    name[HOST_NAME_MAX] = '\0';
    return name;
}
