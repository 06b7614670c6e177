// The built files sit beside the test programs.
#ifndef VX318UT_TESTS_BIN_FILE_H
#define VX318UT_TESTS_BIN_FILE_H

#include <windows.h>

#include <string>

// Builds the path from the running program's own location, so the current directory does not
// matter. Without a separator it falls back to ".".
inline std::string bin_file(const char *name)
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string dir(path, length);
    size_t cut = dir.find_last_of("\\/");
    return (cut == std::string::npos ? std::string(".") : dir.substr(0, cut)) + "\\" + name;
}

#endif
