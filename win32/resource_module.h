// The resource module vx318ut.dll, from the program's own folder by its full
// path. It is mapped as data, as an image of resources: none of its code can
// run, whatever file lies there under its name. It is taken only when it is
// the module of the program's own version, since its templates, strings and
// menu must match the program's identifiers.
#ifndef VX318UT_WIN32_RESOURCE_MODULE_H
#define VX318UT_WIN32_RESOURCE_MODULE_H

#include <windows.h>

#include <string>

enum ResourceModuleOutcome {
    RESOURCE_MODULE_LOADED,
    RESOURCE_MODULE_NOT_LOADED,     // not mapped: error holds the system's code
    RESOURCE_MODULE_OTHER_VERSION,  // version holds its version, "" for a file with no version record
};

struct ResourceModule {
    ResourceModuleOutcome outcome = RESOURCE_MODULE_NOT_LOADED;
    // Only when loaded; it stays mapped for the whole run. A handle of a
    // module mapped as data, good for the resource calls only.
    HMODULE module = nullptr;
    std::string path;  // the file tried, in UTF-8; "" when the program's own path could not be read
    DWORD error = 0;
    std::string version;
};

// Maps vx318ut.dll from the program's folder and keeps it when its version
// record gives VERSION, four numbers "a.b.c.d".
ResourceModule open_resource_module(const char *version);

// The file version of a version record of SIZE bytes, as "a.b.c.d". False,
// VERSION untouched, when the bytes are not a whole version record.
bool record_file_version(const void *record, DWORD size, std::string *version);

#endif
