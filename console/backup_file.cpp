#include "console/files.h"

int create_backup(const std::string &dir, const std::string &base, const std::string &text, std::string *path,
                  std::string *fault)
{
    const int TRIES = 100;
    for (int i = 1; i <= TRIES; ++i) {
        const std::string name = dir + PATH_SEPARATOR + base + (i == 1 ? "" : "-" + std::to_string(i)) + ".json";
        switch (write_new_file(name, text, fault)) {
        case NEW_FILE_TAKEN:
            continue;
        case NEW_FILE_FAILED:
            return 0;
        case NEW_FILE_WRITTEN:
            break;
        }
        *path = name;
        return 1;
    }
    *fault = dir + PATH_SEPARATOR + base + ".json and the next " + std::to_string(TRIES - 1) + " names are taken";
    return 0;
}
