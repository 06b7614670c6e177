#include "app/startup.h"

#include <winspool.h>

#include <cstdlib>
#include <cstring>

#include "link/queue_info.h"
#include "resources/resource.h"
#include "settings/centre.h"

const char DRIVER_KEY[] = "SOFTWARE\\Quillon Industries, Ltd.\\Tagwise\\Driver\\3.0";
const char DRIVER_NAME[] = "Quillon VX-318";

namespace {

const WORD CAP_MODEL_CODE = 278;

typedef int(WINAPI *DeviceCapabilitiesFn)(LPCSTR device, LPCSTR port, WORD capability,
                                          LPSTR output, const DEVMODEA *devmode);

// Level-2 information of every local queue; freed with the holder.
class QueueList {
public:
    QueueList();
    ~QueueList() { std::free(buffer_); }
    QueueList(const QueueList &) = delete;
    QueueList &operator=(const QueueList &) = delete;

    DWORD count() const { return count_; }
    const PRINTER_INFO_2A &at(DWORD i) const { return reinterpret_cast<const PRINTER_INFO_2A *>(buffer_)[i]; }
    // The first queue of exactly this name, null when there is none.
    const PRINTER_INFO_2A *find(const char *name) const;

private:
    BYTE *buffer_ = nullptr;
    DWORD count_ = 0;
};

QueueList::QueueList()
{
    DWORD returned = 0;
    buffer_ = fill_spooler_buffer([&returned](BYTE *buffer, DWORD size, DWORD *needed) {
        return EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer, size, needed, &returned) != 0;
    });
    if (buffer_) {
        count_ = returned;
    }
}

const PRINTER_INFO_2A *QueueList::find(const char *name) const
{
    for (DWORD i = 0; i < count_; ++i) {
        if (at(i).pPrinterName && lstrcmpA(at(i).pPrinterName, name) == 0) {
            return &at(i);
        }
    }
    return nullptr;
}

class Library {
public:
    explicit Library(const char *path) : module_(LoadLibraryA(path)) {}
    ~Library()
    {
        if (module_) {
            FreeLibrary(module_);
        }
    }
    Library(const Library &) = delete;
    Library &operator=(const Library &) = delete;
    HMODULE get() const { return module_; }

private:
    HMODULE module_;
};

int starts_with(const char *text, const char *prefix, size_t length)
{
    return std::strncmp(text, prefix, length) == 0;
}

} // namespace

PortKind classify_port(const char *port_name)
{
    if (starts_with(port_name, "USB", 3) || starts_with(port_name, "TGUSB", 5)) {
        return PORT_USB;
    }
    if (starts_with(port_name, "TGCOM", 5)) {
        return PORT_ALIAS_COM;
    }
    if (starts_with(port_name, "COM", 3)) {
        return PORT_COM;
    }
    return PORT_UNSUPPORTED;
}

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

int read_registry_string(HKEY root, const char *subkey, const char *name, char *buffer)
{
    // Read access is all this needs; asking for more makes a standard user's
    // open fail and the driver look missing.
    HKEY key;
    if (RegOpenKeyExA(root, subkey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return 0;
    }
    char value[TEXT_MAX];
    DWORD size = TEXT_MAX - 1;
    LONG rc = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE *>(value), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) {
        return 0;
    }
    // A value stored without its terminator still ends here.
    value[size] = '\0';
    lstrcpynA(buffer, value, TEXT_MAX);
    return 1;
}

int driver_key_present(void)
{
    // Read access, as in read_registry_string.
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, DRIVER_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return 0;
    }
    RegCloseKey(key);
    return 1;
}

int queue_exists(const char *name)
{
    QueueList queues;
    return queues.find(name) != nullptr;
}

int queue_has_right_driver(const char *name)
{
    QueueList queues;
    const PRINTER_INFO_2A *queue = queues.find(name);
    return queue && queue->pDriverName && lstrcmpA(queue->pDriverName, DRIVER_NAME) == 0;
}

void fill_queue_list(HWND combo)
{
    QueueList queues;
    for (DWORD i = 0; i < queues.count(); ++i) {
        const PRINTER_INFO_2A &queue = queues.at(i);
        if (queue.pPrinterName && queue.pDriverName && lstrcmpA(queue.pDriverName, DRIVER_NAME) == 0) {
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(queue.pPrinterName));
        }
    }
}

int queue_driver_name(const char *name, char *driver)
{
    QueueList queues;
    const PRINTER_INFO_2A *queue = queues.find(name);
    if (!queue || !queue->pDriverName) {
        return 0;
    }
    lstrcpynA(driver, queue->pDriverName, TEXT_MAX);
    return 1;
}

int queue_port_name(const char *name, char *port)
{
    QueueInfo queue(name, nullptr);
    if (!queue.info() || !queue.info()->pPortName) {
        return 0;
    }
    lstrcpynA(port, queue.info()->pPortName, TEXT_MAX);
    return 1;
}

int query_model_code(const char *path, const char *printer, DWORD *model_code)
{
    Library module(path);
    if (!module.get()) {
        return 0;
    }
    // A module without the export cannot answer for the driver either, so it
    // counts as one that cannot be loaded.
    FARPROC export_address = GetProcAddress(module.get(), "MyDeviceCapabilities");
    if (!export_address) {
        return 0;
    }
    DeviceCapabilitiesFn capabilities =
        reinterpret_cast<DeviceCapabilitiesFn>(reinterpret_cast<void (*)(void)>(export_address));
    int result = capabilities(printer, nullptr, CAP_MODEL_CODE, nullptr, nullptr);
    *model_code = result == -1 ? 0 : static_cast<DWORD>(result);
    return 1;
}

INT_PTR CALLBACK select_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam)
{
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lparam);
        centre_window(dialog, GetDesktopWindow());
        fill_queue_list(GetDlgItem(dialog, IDC_SELECT_QUEUES));
        SendDlgItemMessageA(dialog, IDC_SELECT_QUEUES, CB_SETCURSEL, 0, 0);
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wparam) == IDOK) {
            char *selection = reinterpret_cast<char *>(GetWindowLongPtrA(dialog, DWLP_USER));
            GetDlgItemTextA(dialog, IDC_SELECT_QUEUES, selection, TEXT_MAX);
            EndDialog(dialog, 0);
            return TRUE;
        }
        if (LOWORD(wparam) == IDCANCEL) {
            EndDialog(dialog, 1);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}
