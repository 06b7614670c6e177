#include "console/win32/port_library.h"

#include "console/report.h"
#include "win32/folder_writers.h"
#include "win32/link.h"
#include "win32/program_folder.h"
#include "win32/wide_text.h"

namespace {

// Why the program's folder may not supply the library, "" when it may.
std::string folder_refusal(std::string *folder_text)
{
    std::string self;
    std::wstring folder;
    if (!run_has_admin_rights(&self))
        return std::string();
    if (!program_folder(&folder) || !utf8_from_wide(folder.c_str(), *folder_text))
        return "the program's own folder cannot be told";
    DWORD error = 0;
    switch (folder_writers(folder, self, &error)) {
    case FOLDER_ADMINS_ONLY:
        return std::string();
    case FOLDER_OTHERS_WRITE:
        return "users who are not administrators may write to that folder";
    case FOLDER_UNKNOWN:
        break;
    }
    return "who may write to that folder cannot be read (system error " + std::to_string(error) + ")";
}

}  // namespace

int load_port_library(std::string *error)
{
    std::string folder;
    const std::string refusal = folder_refusal(&folder);
    if (refusal.empty()) {
        if (portlib_load())
            return EXIT_DONE;
        *error = std::string("the USB port library ") + PORTLIB_FILE + " is not installed: put the maker's "
                 + PORTLIB_FILE + " beside vx318cli.exe";
        return EXIT_QUEUE;
    }
    if (portlib_load_from_system_folder())
        return EXIT_DONE;
    const std::string where = folder.empty() ? "the program's folder" : "the folder " + folder;
    *error = std::string("the USB port library ") + PORTLIB_FILE + " is not taken from " + where + ": " + refusal + ", and this run has administrator rights. Install the programs where only "
             + "administrators can write (the package's folder under Program Files), or put the maker's "
             + PORTLIB_FILE + " in the system folder";
    return EXIT_QUEUE;
}
