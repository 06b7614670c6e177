// Where the programs load modules from: their own folder and the system
// folder, never the current folder or a folder on PATH, where anyone who can
// write a file may have left a module of the right name.
#ifndef VX318UT_WIN32_MODULES_H
#define VX318UT_WIN32_MODULES_H

#include <windows.h>

// Directory part of PATH, without the separator that ends it, into DIR
// (TEXT_MAX characters); "" when PATH holds no separator. Double-byte
// characters are stepped over whole, so a trail byte that looks like a
// backslash is not taken for one.
void directory_of(const char *path, char *dir);

// Directory of the module file PATH, LENGTH characters as the system gave
// them, into DIR. 0 when it cannot be told: the path did not fit TEXT_MAX
// characters (the system cut it) or holds no separator.
int module_path_directory(const char *path, DWORD length, char *dir);

// Directory of the program's own file, as above.
int module_directory(char *dir);

// First thing in each program: later loads by name look in the program's
// folder and the system folder only, where the system can do so.
void restrict_module_search(void);

// Whether SetDefaultDllDirectories and the search flags of LoadLibraryExA
// are used where the system has them (1, as the programs run) or taken for
// missing (0), so that a test can try the way of a system without them.
void module_search_flags_use(int use);

// Loads FILE_NAME, a bare file name, from the program's folder or else the
// system folder. Null when it is in neither.
HMODULE load_beside_program(const char *file_name);

// Loads FILE_NAME, a bare file name, from the system folder alone, with
// what it needs from there too. Null when it is not there.
HMODULE load_from_system_folder(const wchar_t *file_name);

// Loads the module at PATH: a full path loads from there, with what it
// needs from its own folder or the system folder; a bare name as
// load_beside_program does. Any other name is refused (null), as it would
// be looked for from the current folder.
HMODULE load_named_module(const char *path);

#endif
