// Sets up a Wine prefix for the end-to-end tests: the driver registration
// key, printer drivers and printer queues. Arguments are a list of commands:
//
//   key INFO_DLL_PATH          registration key with "Quillon VX-318"\"Info Dll"
//   driver NAME                printer driver NAME (any name is accepted)
//   queue NAME DRIVER PORT     local queue NAME of driver DRIVER on port PORT
//   list                       prints every local queue: name|driver|port
//
// Exit code 0 when every command succeeded, 1 otherwise.
#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const char DRIVER_KEY[] = "SOFTWARE\\Quillon Industries, Ltd.\\Tagwise\\Driver\\3.0";
// The spooler wants the driver's file in the current directory; its content
// is never looked at under Wine.
const char DRIVER_FILE[] = "vx318drv.dll";

int write_driver_key(const char *info_dll)
{
    char path[512];
    std::snprintf(path, sizeof path, "%s\\Quillon VX-318", DRIVER_KEY);
    HKEY key;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return 0;
    }
    LONG rc = RegSetValueExA(key, "Info Dll", 0, REG_SZ,
                             reinterpret_cast<const BYTE *>(info_dll),
                             static_cast<DWORD>(std::strlen(info_dll) + 1));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

int make_driver_file(void)
{
    HANDLE file = CreateFileA(DRIVER_FILE, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 0;
    }
    CloseHandle(file);
    return 1;
}

int add_driver(const char *name)
{
    if (!make_driver_file()) {
        return 0;
    }
    DRIVER_INFO_3A info = {};
    info.cVersion = 3;
    info.pName = const_cast<char *>(name);
    info.pEnvironment = nullptr;
    info.pDriverPath = const_cast<char *>(DRIVER_FILE);
    info.pDataFile = const_cast<char *>(DRIVER_FILE);
    info.pConfigFile = const_cast<char *>(DRIVER_FILE);
    BOOL ok = AddPrinterDriverExA(nullptr, 3, reinterpret_cast<BYTE *>(&info),
                                  APD_COPY_NEW_FILES);
    DeleteFileA(DRIVER_FILE);
    return ok ? 1 : 0;
}

int add_queue(const char *name, const char *driver, const char *port)
{
    PRINTER_INFO_2A info = {};
    info.pPrinterName = const_cast<char *>(name);
    info.pDriverName = const_cast<char *>(driver);
    info.pPortName = const_cast<char *>(port);
    info.pPrintProcessor = const_cast<char *>("WinPrint");
    info.pDatatype = const_cast<char *>("RAW");
    info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    // Wine returns a good handle and still sets error 87: the handle decides.
    HANDLE printer = AddPrinterA(nullptr, 2, reinterpret_cast<BYTE *>(&info));
    if (printer == nullptr) {
        return 0;
    }
    ClosePrinter(printer);
    return 1;
}

int list_queues(void)
{
    DWORD needed = 0;
    DWORD count = 0;
    EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed + 1);
    if (!EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count)) {
        return needed == 0;
    }
    const PRINTER_INFO_2A *info = reinterpret_cast<const PRINTER_INFO_2A *>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
        std::printf("%s|%s|%s\n", info[i].pPrinterName, info[i].pDriverName, info[i].pPortName);
    }
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    int i = 1;
    while (i < argc) {
        const char *command = argv[i];
        int ok = 0;
        int used = 1;
        if (std::strcmp(command, "key") == 0 && i + 1 < argc) {
            ok = write_driver_key(argv[i + 1]);
            used = 2;
        } else if (std::strcmp(command, "driver") == 0 && i + 1 < argc) {
            ok = add_driver(argv[i + 1]);
            used = 2;
        } else if (std::strcmp(command, "queue") == 0 && i + 3 < argc) {
            ok = add_queue(argv[i + 1], argv[i + 2], argv[i + 3]);
            used = 4;
        } else if (std::strcmp(command, "list") == 0) {
            ok = list_queues();
        }
        if (!ok) {
            std::fprintf(stderr, "vx318prefix: %s failed (error %lu)\n", command, GetLastError());
            return 1;
        }
        i += used;
    }
    return 0;
}
