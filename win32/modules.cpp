#include "win32/modules.h"

#include <string>

#include "win32/app_state.h"

namespace {

// Windows 8 has it, and Windows 7 and Vista with the update that brought
// it; so do the LOAD_LIBRARY_SEARCH_ flags of LoadLibraryExA.
typedef BOOL(WINAPI *SetDefaultDllDirectoriesFn)(DWORD flags);

const DWORD SEARCH_PROGRAM_AND_SYSTEM = LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32;
const DWORD SEARCH_OWN_AND_SYSTEM = LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32;

int s_use_search_flags = 1;

SetDefaultDllDirectoriesFn set_default_dll_directories(void)
{
    if (!s_use_search_flags)
        return nullptr;
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    FARPROC found = kernel ? GetProcAddress(kernel, "SetDefaultDllDirectories") : nullptr;
    return reinterpret_cast<SetDefaultDllDirectoriesFn>(reinterpret_cast<void (*)(void)>(found));
}

int search_flags_known(void)
{
    return set_default_dll_directories() != nullptr;
}

enum NameForm {
    NAME_BARE,      // a file name alone
    NAME_FULL,      // drive and root, or a UNC path
    NAME_RELATIVE,  // anything else: it would be looked for from the current folder
};

int is_separator(char c)
{
    return c == '\\' || c == '/';
}

NameForm name_form(const char *name)
{
    const char letter = static_cast<char>(name[0] | 0x20);
    if (letter >= 'a' && letter <= 'z' && name[1] == ':' && is_separator(name[2]))
        return NAME_FULL;
    if (is_separator(name[0]) && is_separator(name[1]))
        return NAME_FULL;
    for (const char *p = name; *p; p = CharNextA(p)) {
        if (!IsDBCSLeadByte(static_cast<BYTE>(*p)) && (is_separator(*p) || *p == ':'))
            return NAME_RELATIVE;
    }
    return name[0] ? NAME_BARE : NAME_RELATIVE;
}

// FOLDER\FILE_NAME by its full path, for systems without the search flags.
HMODULE load_from(const char *folder, const char *file_name)
{
    if (lstrlenA(folder) + 1 + lstrlenA(file_name) >= TEXT_MAX)
        return nullptr;
    char path[TEXT_MAX];
    wsprintfA(path, "%s\\%s", folder, file_name);
    return LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace

void directory_of(const char *path, char *dir)
{
    const char *cut = nullptr;
    for (const char *p = path; *p; p = CharNextA(p)) {
        if (!IsDBCSLeadByte(static_cast<BYTE>(*p)) && (*p == '\\' || *p == '/' || *p == ':')) {
            cut = p;
        }
    }
    int length = cut ? static_cast<int>(cut - path) : 0;
    lstrcpynA(dir, path, (length < TEXT_MAX ? length : TEXT_MAX - 1) + 1);
}

int module_path_directory(const char *path, DWORD length, char *dir)
{
    if (length == 0 || length >= TEXT_MAX) {
        return 0;
    }
    directory_of(path, dir);
    return dir[0] != '\0';
}

int module_directory(char *dir)
{
    char path[TEXT_MAX];
    return module_path_directory(path, GetModuleFileNameA(nullptr, path, TEXT_MAX), dir);
}

void module_search_flags_use(int use)
{
    s_use_search_flags = use;
}

void restrict_module_search(void)
{
    // Where the flags are unknown this at least takes the current folder
    // out of the search.
    SetDllDirectoryA("");
    SetDefaultDllDirectoriesFn set_default = set_default_dll_directories();
    if (set_default)
        set_default(SEARCH_PROGRAM_AND_SYSTEM);
}

HMODULE load_beside_program(const char *file_name)
{
    if (search_flags_known())
        return LoadLibraryExA(file_name, nullptr, SEARCH_PROGRAM_AND_SYSTEM);
    char folder[TEXT_MAX];
    HMODULE module = module_directory(folder) ? load_from(folder, file_name) : nullptr;
    if (!module) {
        const UINT length = GetSystemDirectoryA(folder, TEXT_MAX);
        if (length > 0 && length < TEXT_MAX)
            module = load_from(folder, file_name);
    }
    return module;
}

HMODULE load_named_module(const char *path)
{
    switch (name_form(path)) {
    case NAME_BARE:
        return load_beside_program(path);
    case NAME_FULL:
        return LoadLibraryExA(path, nullptr,
                              search_flags_known() ? SEARCH_OWN_AND_SYSTEM : LOAD_WITH_ALTERED_SEARCH_PATH);
    case NAME_RELATIVE:
        break;
    }
    SetLastError(ERROR_INVALID_NAME);
    return nullptr;
}

HMODULE load_from_system_folder(const wchar_t *file_name)
{
    if (search_flags_known())
        return LoadLibraryExW(file_name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    const std::wstring path = std::wstring(folder) + L"\\" + file_name;
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
