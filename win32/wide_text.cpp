#include "win32/wide_text.h"

#include <windows.h>

bool wide_from_utf8(const char *text, std::wstring &out)
{
    const int count = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    if (count <= 0) {
        return false;
    }
    std::wstring wide(static_cast<size_t>(count), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, &wide[0], count) != count) {
        return false;
    }
    wide.resize(static_cast<size_t>(count) - 1);
    out.swap(wide);
    return true;
}

bool utf8_from_wide(const wchar_t *text, std::string &out)
{
    const int count = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    if (count <= 0) {
        return false;
    }
    std::string utf8(static_cast<size_t>(count), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, &utf8[0], count, nullptr, nullptr) != count) {
        return false;
    }
    utf8.resize(static_cast<size_t>(count) - 1);
    out.swap(utf8);
    return true;
}
