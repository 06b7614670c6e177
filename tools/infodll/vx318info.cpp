// Stand-in for the printer driver's information module. The utility asks it
// for one thing only: the model code (capability 278). Tests choose the code
// through VX318_MODEL_CODE, read at every call so one process can try several.
#include <windows.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

const WORD CAP_MODEL_CODE = 278;
const int DEFAULT_MODEL_CODE = 0x0318;

// Decimal, or hexadecimal after "0x"; "-1" is how a driver says it has no
// answer. Text that is no number also gives -1.
int parse_model_code(const char *text)
{
    const char *digits = text;
    int base = 10;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        digits = text + 2;
        base = 16;
    }
    if (*digits == '\0')
        return -1;
    char *end = nullptr;
    errno = 0;
    long value = std::strtol(digits, &end, base);
    if (errno != 0 || *end != '\0' || value < INT_MIN || value > INT_MAX)
        return -1;
    return static_cast<int>(value);
}

int model_code()
{
    char text[64];
    DWORD length = GetEnvironmentVariableA("VX318_MODEL_CODE", text, sizeof text);
    if (length == 0)
        return DEFAULT_MODEL_CODE;
    if (length >= sizeof text)
        return -1;
    return parse_model_code(text);
}

}

extern "C" __declspec(dllexport) int WINAPI MyDeviceCapabilities(
    LPCSTR device, LPCSTR port, WORD capability, LPSTR output, const DEVMODEA *devmode)
{
    (void)device;
    (void)port;
    (void)output;
    (void)devmode;
    if (capability != CAP_MODEL_CODE)
        return -1;
    return model_code();
}
