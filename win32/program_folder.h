// The folder of the program's own file, in UTF-16: what the programs load
// from there is named by its full path, and a folder's name may hold any
// character.
#ifndef VX318UT_WIN32_PROGRAM_FOLDER_H
#define VX318UT_WIN32_PROGRAM_FOLDER_H

#include <string>

// The folder, without the separator that ends it. False when the system
// cannot give the program's path whole.
bool program_folder(std::wstring *folder);

#endif
