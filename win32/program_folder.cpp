#include "win32/program_folder.h"

#include <windows.h>

namespace {

// The longest path the wide calls take.
const DWORD LONGEST_PATH = 32768;

}  // namespace

bool program_folder(std::wstring *folder)
{
    std::wstring path(LONGEST_PATH, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, &path[0], LONGEST_PATH);
    // A path the buffer cut is not the program's.
    if (length == 0 || length >= LONGEST_PATH)
        return false;
    path.resize(length);
    const std::wstring::size_type cut = path.find_last_of(L"\\/");
    if (cut == std::wstring::npos || cut == 0)
        return false;
    *folder = path.substr(0, cut);
    return true;
}
