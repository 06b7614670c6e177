#include "console/computer_name.h"

#include <windows.h>

#include "win32/wide_text.h"

std::string computer_name(void)
{
    wchar_t wide[MAX_COMPUTERNAME_LENGTH + 1] = L"";
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    std::string computer;
    if (!GetComputerNameW(wide, &size) || !utf8_from_wide(wide, computer))
        computer = "computer";
    return computer;
}
