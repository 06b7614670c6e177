// A module planted where the programs must never load one from. Loading it
// leaves a marker beside it, named as the module with ".loaded" added, so a
// test can tell whether anything loaded it. It exports what the port library
// and the driver's information module export, so that a program that does
// load it finds what it looks for and runs on, as it would for an attacker.
#include <windows.h>

namespace {

void leave_marker(HINSTANCE self)
{
    char path[MAX_PATH + 8];
    const DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    lstrcatA(path, ".loaded");
    HANDLE marker = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (marker != INVALID_HANDLE_VALUE)
        CloseHandle(marker);
}

}  // namespace

extern "C" {

int WINAPI plant_write(DWORD, const char *, void *, DWORD, DWORD *count, DWORD)
{
    *count = 0;
    return 0;
}

int WINAPI plant_read(DWORD, const char *, void *, DWORD, DWORD *count, DWORD)
{
    *count = 0;
    return 0;
}

int WINAPI MyDeviceCapabilities(LPCSTR, LPCSTR, WORD, LPSTR, const DEVMODEA *)
{
    return 0x0318;
}

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        leave_marker(self);
    return TRUE;
}

}  // extern "C"
