#include "console/files.h"

int read_small_input(unsigned long most, std::string *text, std::string *fault)
{
    std::string content;
    char buffer[4096];
    for (;;) {
        unsigned long got = 0;
        if (!read_input_part(buffer, sizeof buffer, &got, fault))
            return 0;
        if (got == 0)
            break;
        content.append(buffer, got);
        // A pipe has no size to look at first: what runs past the limit is
        // refused as a file of that size would be, without reading it all.
        if (content.size() > most) {
            *fault = "standard input is larger than " + std::to_string(most / 1024) + " KB";
            return 0;
        }
    }
    *text = content;
    return 1;
}
