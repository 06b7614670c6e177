#include "win32/queues.h"

#include <winspool.h>

#include <cstdlib>

#include "win32/queue_info.h"
#include "win32/wide_text.h"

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

QueueMatch match_driver_queue(const std::vector<SpoolerQueue> &queues, const std::string &name, size_t *index)
{
    QueueMatch match = MATCH_NONE;
    for (size_t i = 0; i < queues.size(); ++i) {
        const SpoolerQueue &queue = queues[i];
        if (!queue.whole || queue.name != name || queue.driver != DRIVER_NAME)
            continue;
        if (match == MATCH_ONE)
            return MATCH_MANY;
        match = MATCH_ONE;
        *index = i;
    }
    return match;
}

namespace {

SpoolerQueue queue_of(const PRINTER_INFO_2W &info)
{
    SpoolerQueue queue;
    queue.whole = info.pPrinterName && utf8_from_wide(info.pPrinterName, queue.name)
                  && (!info.pDriverName || utf8_from_wide(info.pDriverName, queue.driver))
                  && (!info.pPortName || utf8_from_wide(info.pPortName, queue.port))
                  && queue.name.size() < QUEUE_NAME_MAX && queue.port.size() < QUEUE_NAME_MAX;
    return queue;
}

} // namespace

QueueList::QueueList()
{
    DWORD returned = 0;
    bool last_call_ok = false;
    DWORD last_error = 0;
    BYTE *buffer = fill_spooler_buffer([&](BYTE *into, DWORD size, DWORD *needed) {
        last_call_ok = EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, into, size, needed, &returned) != 0;
        last_error = last_call_ok ? 0 : GetLastError();
        return last_call_ok;
    });
    // No buffer after a call that succeeded: the spooler has no queue.
    listed_ = buffer != nullptr || last_call_ok;
    error_ = listed_ ? 0 : (last_error != 0 ? last_error : static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    if (!buffer)
        return;
    const PRINTER_INFO_2W *infos = reinterpret_cast<const PRINTER_INFO_2W *>(buffer);
    for (DWORD i = 0; i < returned; ++i)
        queues_.push_back(queue_of(infos[i]));
    std::free(buffer);
}

QueueMatch QueueList::driver_queue(const std::string &name, const SpoolerQueue **found) const
{
    size_t index = 0;
    const QueueMatch match = match_driver_queue(queues_, name, &index);
    if (match == MATCH_ONE)
        *found = &queues_[index];
    return match;
}

bool QueueList::has(const std::string &name) const
{
    for (const SpoolerQueue &queue : queues_) {
        if (queue.whole && queue.name == name)
            return true;
    }
    return false;
}

std::vector<SpoolerQueue> QueueList::driver_queues() const
{
    std::vector<SpoolerQueue> queues;
    for (const SpoolerQueue &queue : queues_) {
        if (queue.driver == DRIVER_NAME)
            queues.push_back(queue);
    }
    return queues;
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

namespace {

// The driver information module's export takes the name in the system's
// code page, the only form it has; it answers for the driver, which is the
// same for every queue that gets here.
std::string ansi_of_utf8(const char *utf8)
{
    std::wstring wide;
    if (!wide_from_utf8(utf8, wide))
        return std::string();
    const int size = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return std::string();
    std::string ansi(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, &ansi[0], size, nullptr, nullptr);
    ansi.resize(static_cast<size_t>(size) - 1);
    return ansi;
}

} // namespace

namespace {

// The driver's information module named under its key, and the model code
// it gives for the queue PRINTER.
QueueVerdict learn_model_code(const char *driver, const char *printer, char info_dll_path[TEXT_MAX],
                              DWORD *model_code)
{
    char key[TEXT_MAX * 2];
    wsprintfA(key, "%s\\%s", DRIVER_KEY, driver);
    switch (read_module_path(HKEY_LOCAL_MACHINE, key, "Info Dll", info_dll_path)) {
    case MODULE_PATH_MISSING:
        return QUEUE_NO_INFO_PATH;
    case MODULE_PATH_NOT_TEXT:
        return QUEUE_NOT_INSTALLED;
    case MODULE_PATH_READ:
        break;
    }
    if (!query_model_code(info_dll_path, ansi_of_utf8(printer).c_str(), model_code)) {
        *model_code = 0xFFFF;
        return QUEUE_NO_INFO_MODULE;
    }
    return QUEUE_OK;
}

}  // namespace

QueueVerdict learn_queue(const SpoolerQueue *queue)
{
    // A whole queue's texts fit.
    if (queue) {
        lstrcpynA(g_app.printer_name, queue->name.c_str(), sizeof g_app.printer_name);
        lstrcpynA(g_app.port_name, queue->port.c_str(), sizeof g_app.port_name);
        lstrcpynA(g_app.driver_name, queue->driver.c_str(), sizeof g_app.driver_name);
    }
    g_app.port_kind = classify_port(g_app.port_name);
    return learn_model_code(g_app.driver_name, g_app.printer_name, g_app.info_dll_path, &g_app.model_code);
}

QueueVerdict learn_queue_facts(const SpoolerQueue &queue, QueueFacts *facts)
{
    facts->name = queue.name;
    facts->port = queue.port;
    facts->kind = classify_port(queue.port.c_str());
    char info_dll_path[TEXT_MAX];
    return learn_model_code(queue.driver.c_str(), queue.name.c_str(), info_dll_path, &facts->model_code);
}

QueueFacts started_queue(void)
{
    return QueueFacts{g_app.printer_name, g_app.port_name, g_app.port_kind, g_app.model_code};
}
