#include "settings/queues.h"

#include <winspool.h>

#include <cstdlib>
#include <cstring>

#include "link/queue_info.h"

const char TEXT_NO_RESOURCES[] = "Fault to load resource file.";
const char TEXT_NO_INFO_PATH[] = "Fault to load information file name.";
const char TEXT_NO_INFO_MODULE[] = "Failed to load Driver Information File.";

const char DRIVER_KEY[] = "SOFTWARE\\Quillon Industries, Ltd.\\Tagwise\\Driver\\3.0";
const char DRIVER_NAME[] = "Quillon VX-318";

namespace {

const WORD CAP_MODEL_CODE = 278;

typedef int(WINAPI *DeviceCapabilitiesFn)(LPCSTR device, LPCSTR port, WORD capability,
                                          LPSTR output, const DEVMODEA *devmode);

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

QueueList::~QueueList()
{
    std::free(buffer_);
}

const PRINTER_INFO_2A *QueueList::find(const char *name) const
{
    const PRINTER_INFO_2A *queues = reinterpret_cast<const PRINTER_INFO_2A *>(buffer_);
    for (DWORD i = 0; i < count_; ++i) {
        if (queues[i].pPrinterName && lstrcmpA(queues[i].pPrinterName, name) == 0) {
            return &queues[i];
        }
    }
    return nullptr;
}

const PRINTER_INFO_2A *QueueList::driver_queue(const char *name) const
{
    const PRINTER_INFO_2A *queue = find(name);
    return queue && queue->pDriverName && lstrcmpA(queue->pDriverName, DRIVER_NAME) == 0 ? queue : nullptr;
}

void QueueList::for_each_driver_queue(void (*visit)(const char *name, const char *port, void *context),
                                      void *context) const
{
    const PRINTER_INFO_2A *queues = reinterpret_cast<const PRINTER_INFO_2A *>(buffer_);
    for (DWORD i = 0; i < count_; ++i) {
        const PRINTER_INFO_2A &queue = queues[i];
        if (queue.pPrinterName && queue.pDriverName && lstrcmpA(queue.pDriverName, DRIVER_NAME) == 0) {
            visit(queue.pPrinterName, queue.pPortName ? queue.pPortName : "", context);
        }
    }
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

// Only ever from the program's own folder: without it, a relative or
// rooted name would load whatever module of that name lies elsewhere.
int load_resource_module(void)
{
    char path[TEXT_MAX + 16];
    if (!module_directory(path)) {
        return 0;
    }
    lstrcatA(path, "\\vx318ut.dll");
    g_app.resources = LoadLibraryA(path);
    return g_app.resources != nullptr;
}

QueueVerdict learn_queue(const QueueList &queues, const char *name)
{
    lstrcpynA(g_app.printer_name, name, TEXT_MAX);
    const PRINTER_INFO_2A *queue = queues.driver_queue(name);
    if (queue) {
        lstrcpynA(g_app.driver_name, queue->pDriverName, TEXT_MAX);
        if (queue->pPortName) {
            lstrcpynA(g_app.port_name, queue->pPortName, TEXT_MAX);
        }
    }
    g_app.port_kind = classify_port(g_app.port_name);

    char key[TEXT_MAX * 2];
    wsprintfA(key, "%s\\%s", DRIVER_KEY, g_app.driver_name);
    if (!read_registry_string(HKEY_LOCAL_MACHINE, key, "Info Dll", g_app.info_dll_path)) {
        return QUEUE_NO_INFO_PATH;
    }
    if (!query_model_code(g_app.info_dll_path, g_app.printer_name, &g_app.model_code)) {
        g_app.model_code = 0xFFFF;
        return QUEUE_NO_INFO_MODULE;
    }
    return QUEUE_OK;
}
