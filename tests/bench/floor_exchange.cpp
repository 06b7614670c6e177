#include "tests/bench/floor_exchange.h"

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Generous: the floor is what the simulator answers at once.
const DWORD STEP_TIMEOUT_MS = 2000;

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool parse_step(const std::string &word, FloorStep &step)
{
    if (word.size() < 2 || (word[0] != 'W' && word[0] != 'R'))
        return false;
    step.write = word[0] == 'W';
    if (!step.write) {
        const long count = std::atol(word.c_str() + 1);
        step.bytes.assign(count > 0 ? static_cast<size_t>(count) : 0, 0);
        return count > 0;
    }
    return floor_hex_bytes(word.c_str() + 1, step.bytes);
}

bool parse_script(const char *script, std::vector<FloorStep> &steps)
{
    std::string word;
    for (const char *at = script;; ++at) {
        if (*at && *at != ' ') {
            word += *at;
            continue;
        }
        if (!word.empty()) {
            FloorStep step;
            if (!parse_step(word, step))
                return false;
            steps.push_back(step);
            word.clear();
        }
        if (!*at)
            return !steps.empty();
    }
}

HMODULE load_stand_in()
{
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return nullptr;
    std::wstring file(path, n);
    file.erase(file.find_last_of(L'\\') + 1);
    file += L"tgfilo.dll";
    return LoadLibraryExW(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

PortlibEntry entry(HMODULE module, WORD ordinal)
{
    return reinterpret_cast<PortlibEntry>(
        reinterpret_cast<void (*)(void)>(GetProcAddress(module, MAKEINTRESOURCEA(ordinal))));
}

bool run_step(PortlibEntry write, PortlibEntry read, FloorStep &step)
{
    const DWORD len = static_cast<DWORD>(step.bytes.size());
    DWORD count = 0;
    if (step.write)
        return write(0, "USB001", step.bytes.data(), len, &count, STEP_TIMEOUT_MS) && count == len;
    return read(0, "USB001", step.bytes.data(), len, &count, STEP_TIMEOUT_MS) && count == len;
}

double now_us()
{
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return 1e6 * static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

bool floor_hex_bytes(const char *hex, std::vector<unsigned char> &bytes)
{
    bytes.clear();
    for (const char *at = hex; *at; at += 2) {
        const int high = hex_digit(at[0]), low = at[1] ? hex_digit(at[1]) : -1;
        if (high < 0 || low < 0)
            return false;
        bytes.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    return !bytes.empty();
}

FloorExchange::FloorExchange(const char *script) : write_(nullptr), read_(nullptr)
{
    HMODULE module = load_stand_in();
    if (!parse_script(script, steps_) || !module)
        return;
    write_ = entry(module, 1);
    read_ = entry(module, 2);
    // An empty read opens the connection, which the program holds open
    // from its first exchange on.
    unsigned char none = 0;
    DWORD count = 0;
    if (read_)
        read_(0, "USB001", &none, 0, &count, STEP_TIMEOUT_MS);
}

bool FloorExchange::ready() const
{
    return write_ && read_ && !steps_.empty();
}

bool FloorExchange::replay()
{
    for (FloorStep &step : steps_) {
        if (!run_step(write_, read_, step))
            return false;
    }
    return true;
}

int floor_exchange(const char *script)
{
    FloorExchange exchange(script);
    if (!exchange.ready())
        return -1;
    const double start = now_us();
    if (!exchange.replay())
        return -1;
    return static_cast<int>(now_us() - start);
}
