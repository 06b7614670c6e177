// What only Windows says of a text: the code page's characters and the
// system's words for an error code.
#include "console/text.h"

#include <windows.h>

#include <vector>

#include "win32/wide_text.h"

namespace {

// Empty when the text is empty or not in the code page.
std::vector<wchar_t> wide_of(UINT code_page, DWORD flags, const std::string &text)
{
    std::vector<wchar_t> wide;
    if (text.empty())
        return wide;
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(code_page, flags, text.data(), size, NULL, 0);
    if (length <= 0)
        return wide;
    wide.resize(static_cast<size_t>(length));
    MultiByteToWideChar(code_page, flags, text.data(), size, wide.data(), length);
    return wide;
}

}  // namespace

std::string utf8_of_ansi(const std::string &ansi)
{
    const std::vector<wchar_t> wide = wide_of(CP_ACP, 0, ansi);
    if (wide.empty())
        return std::string();
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, NULL, 0, NULL, NULL);
    if (length <= 0)
        return std::string();
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, &utf8[0], length, NULL, NULL);
    return utf8;
}

std::string system_error_text(std::uint32_t error)
{
    std::string text = "system error code " + std::to_string(error);
    wchar_t *words = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t *>(&words), 0, nullptr);
    if (length == 0 || !words)
        return text;
    std::wstring wide(words, length);
    LocalFree(words);
    while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' '))
        wide.pop_back();
    std::string utf8;
    if (!wide.empty() && utf8_from_wide(wide.c_str(), utf8))
        text += " (" + without_controls(utf8) + ")";
    return text;
}

std::string system_error_sentence(std::uint32_t error)
{
    return "System error code: " + std::to_string(error) + ".";
}
