#include "settings/queues.h"

#include <winspool.h>

#include <cstdlib>

#include "link/queue_info.h"

const char TEXT_NO_RESOURCES[] = "Fault to load resource file.";
const char TEXT_NO_INFO_PATH[] = "Fault to load information file name.";
const char TEXT_NO_INFO_MODULE[] = "Failed to load Driver Information File.";

const char DRIVER_KEY[] = "SOFTWARE\\Quillon Industries, Ltd.\\Tagwise\\Driver\\3.0";

namespace {

const WORD CAP_MODEL_CODE = 278;

typedef int(WINAPI *DeviceCapabilitiesFn)(LPCSTR device, LPCSTR port, WORD capability,
                                          LPSTR output, const DEVMODEA *devmode);

class Library {
public:
    explicit Library(const char *path) : module_(load_named_module(path)) {}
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

} // namespace

ModulePathRead read_module_path(HKEY root, const char *subkey, const char *name, char *buffer)
{
    // Read access is all this needs; asking for more makes a standard user's
    // open fail and the driver look missing.
    HKEY key;
    if (RegOpenKeyExA(root, subkey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return MODULE_PATH_MISSING;
    }
    char value[TEXT_MAX];
    DWORD size = TEXT_MAX - 1;
    DWORD type = REG_NONE;
    LONG rc = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE *>(value), &size);
    RegCloseKey(key);
    if ((rc == ERROR_SUCCESS || rc == ERROR_MORE_DATA) && type != REG_SZ && type != REG_EXPAND_SZ) {
        return MODULE_PATH_NOT_TEXT;
    }
    if (rc != ERROR_SUCCESS) {
        return MODULE_PATH_MISSING;
    }
    // A value stored without its terminator still ends here.
    value[size] = '\0';
    if (type == REG_SZ) {
        lstrcpynA(buffer, value, TEXT_MAX);
        return MODULE_PATH_READ;
    }
    // The ANSI form may write one character more than the size it is given.
    const DWORD expanded = ExpandEnvironmentStringsA(value, buffer, TEXT_MAX - 1);
    return expanded > 0 && expanded < TEXT_MAX - 1 ? MODULE_PATH_READ : MODULE_PATH_MISSING;
}

int driver_key_present(void)
{
    // Read access, as in read_module_path.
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
    switch (read_module_path(HKEY_LOCAL_MACHINE, key, "Info Dll", g_app.info_dll_path)) {
    case MODULE_PATH_MISSING:
        return QUEUE_NO_INFO_PATH;
    case MODULE_PATH_NOT_TEXT:
        return QUEUE_NOT_INSTALLED;
    case MODULE_PATH_READ:
        break;
    }
    if (!query_model_code(g_app.info_dll_path, g_app.printer_name, &g_app.model_code)) {
        g_app.model_code = 0xFFFF;
        return QUEUE_NO_INFO_MODULE;
    }
    return QUEUE_OK;
}
