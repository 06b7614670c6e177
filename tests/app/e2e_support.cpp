#include "tests/app/e2e_support.h"

#include <sddl.h>
#include <winspool.h>

#include <gtest/gtest.h>

#include "resources/resource.h"

namespace e2e {

namespace {
const int TEXT_MAX = 260;
}

const char DRIVER_KEY[] = "SOFTWARE\\Quillon Industries, Ltd.\\Tagwise\\Driver\\3.0";
const char DEVICE_KEY[] = "SOFTWARE\\Quillon Industries, Ltd.\\Tagwise\\Driver\\3.0\\Quillon VX-318";
const char USB_QUEUE[] = "VX-318 USB";
const char OTHER_DRIVER_QUEUE[] = "Office Laser";

// Gives an empty string when the library or the string cannot be loaded, so a comparison with it
// fails visibly instead of crashing.
std::string resource_string(UINT id)
{
    std::string path = guidriver::bin_dir() + "\\vx318ut.dll";
    // Loaded as data only: its strings can be read without running its code.
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    char text[TEXT_MAX] = "";
    if (module) {
        LoadStringA(module, id, text, TEXT_MAX);
        FreeLibrary(module);
    }
    return text;
}

std::string main_title(const char *driver)
{
    // wsprintfA writes at most 1024 characters, and one more byte holds the terminator.
    char title[1025];
    wsprintfA(title, resource_string(IDS_MAIN_TITLE).c_str(), driver);
    return title;
}

std::vector<std::string> vx318_queues()
{
    std::vector<std::string> names;
    DWORD needed = 0, count = 0;
    // This call has no buffer and only asks for the size in bytes.
    EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
    // The extra byte keeps the buffer from being empty when needed is 0.
    std::vector<BYTE> buffer(needed + 1);
    // A failure here, such as a list that grew since the sizing call, gives an empty result.
    if (!EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count)) {
        return names;
    }
    const PRINTER_INFO_2A *info = reinterpret_cast<const PRINTER_INFO_2A *>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
        if (std::string(info[i].pDriverName) == "Quillon VX-318") {
            // The names point into buffer, so they are copied before it is freed.
            names.push_back(info[i].pPrinterName);
        }
    }
    return names;
}

bool add_driver_queue(const char *name, const char *port)
{
    std::wstring wide_name = guidriver::wide_of_utf8(name);
    std::wstring wide_port = guidriver::wide_of_utf8(port);
    PRINTER_INFO_2W info = {};
    info.pPrinterName = &wide_name[0];
    info.pDriverName = const_cast<wchar_t *>(L"Quillon VX-318");
    info.pPortName = &wide_port[0];
    info.pPrintProcessor = const_cast<wchar_t *>(L"WinPrint");
    info.pDatatype = const_cast<wchar_t *>(L"RAW");
    info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    HANDLE printer = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE *>(&info));
    if (printer == nullptr)
        return false;
    ClosePrinter(printer);
    return true;
}

bool delete_queue(const char *name)
{
    std::wstring wide_name = guidriver::wide_of_utf8(name);
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSW defaults = {nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (!OpenPrinterW(&wide_name[0], &printer, &defaults))
        return false;
    const bool deleted = DeletePrinter(printer) != 0;
    ClosePrinter(printer);
    return deleted;
}

const char SWITCH_JOURNAL[] = "SOFTWARE\\vx318ut\\Switched queues";
const char LEGACY_SWITCH_JOURNAL[] = "Software\\vx318ut\\Switched queues";

namespace {

std::string note_in(HKEY root, const char *key, const char *queue)
{
    char port[260] = "";
    DWORD size = sizeof port;
    if (RegGetValueA(root, key, queue, RRF_RT_REG_SZ, nullptr, port, &size) != ERROR_SUCCESS)
        return "";
    return port;
}

bool write_note_in(HKEY root, const char *name, const char *queue, const char *port)
{
    HKEY key;
    if (RegCreateKeyExA(root, name, 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return false;
    const LONG rc = RegSetValueExA(key, queue, 0, REG_SZ, reinterpret_cast<const BYTE *>(port), lstrlenA(port) + 1);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

} // namespace

std::string journal_note(const char *queue)
{
    return note_in(HKEY_LOCAL_MACHINE, SWITCH_JOURNAL, queue);
}

bool write_journal_note(const char *queue, const char *port)
{
    return write_note_in(HKEY_LOCAL_MACHINE, SWITCH_JOURNAL, queue, port);
}

void forget_journal_note(const char *queue)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, SWITCH_JOURNAL, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, &key) == ERROR_SUCCESS) {
        RegDeleteValueA(key, queue);
        RegCloseKey(key);
    }
    RegDeleteKeyValueA(HKEY_CURRENT_USER, LEGACY_SWITCH_JOURNAL, queue);
}

const wchar_t JOURNAL_SECURITY[] = L"O:BAD:P(A;;KA;;;BA)(A;;KA;;;SY)(A;;KR;;;BU)";

bool set_journal_security(const wchar_t *sddl)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr))
        return false;
    HKEY key;
    LONG rc = RegCreateKeyExA(HKEY_LOCAL_MACHINE, SWITCH_JOURNAL, 0, nullptr, 0,
                              WRITE_DAC | WRITE_OWNER | KEY_WOW64_64KEY, nullptr, &key, nullptr);
    if (rc == ERROR_SUCCESS) {
        rc = RegSetKeySecurity(key, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, descriptor);
        RegCloseKey(key);
    }
    LocalFree(descriptor);
    return rc == ERROR_SUCCESS;
}

std::string legacy_journal_note(const char *queue)
{
    return note_in(HKEY_CURRENT_USER, LEGACY_SWITCH_JOURNAL, queue);
}

bool write_legacy_journal_note(const char *queue, const char *port)
{
    return write_note_in(HKEY_CURRENT_USER, LEGACY_SWITCH_JOURNAL, queue, port);
}

bool is_main_window(HWND window)
{
    return guidriver::class_name(guidriver::control(window, IDC_MAIN_TAB)) == "SysTabControl32";
}

bool is_select_dialog(HWND window)
{
    return guidriver::class_name(guidriver::control(window, IDC_SELECT_QUEUES)) == "ComboBox";
}

bool main_window_filled(HWND window)
{
    if (!is_main_window(window) || !guidriver::is_visible(window))
        return false;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // The program's thread answers the text only between messages, so
        // a written display means the whole read, queue restore included,
        // has ended.
        // The first page is the one made with the window; the others are
        // made when first shown.
        HWND poweroff = guidriver::control(child, IDC_P1_POWEROFF_SHOW);
        if (poweroff)
            return !guidriver::text(poweroff).empty();
    }
    return false;
}

// Gives NULL when neither window is ready within timeout. The selection dialog counts as soon as
// it is recognised, without a wait for its contents.
HWND wait_main_or_select(DWORD pid, DWORD timeout)
{
    HWND found = nullptr;
    guidriver::wait_until([&] {
        for (HWND window : guidriver::windows_of(pid)) {
            if (main_window_filled(window) || is_select_dialog(window)) {
                found = window;
                return true;
            }
        }
        return false;
    }, timeout);
    return found;
}

void expect_centred(HWND window, const RECT &reference)
{
    RECT own = guidriver::window_rect(window);
    LONG width = own.right - own.left;
    LONG height = own.bottom - own.top;
    // Written out here rather than taken from the program, so a wrong rule
    // there cannot agree with itself.
    LONG dx = reference.right - reference.left - width;
    LONG dy = reference.bottom - reference.top - height;
    // Halves round toward zero: a window 3 pixels wider than the reference has dx = -3, which
    // gives -(3 / 2) = -1, so it starts one pixel left of the reference.
    EXPECT_EQ(reference.left + (dx < 0 ? -(-dx / 2) : dx / 2), own.left);
    EXPECT_EQ(reference.top + (dy < 0 ? -(-dy / 2) : dy / 2), own.top);
}

// Remembers the value found at the start. A missing one leaves info_dll_ empty, which set_info_dll
// later takes as an order to delete.
DriverKeyGuard::DriverKeyGuard()
{
    char value[TEXT_MAX] = "";
    // One byte short of the buffer, so its last zero stays as a terminator.
    DWORD size = sizeof value - 1;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, DEVICE_KEY, "Info Dll", RRF_RT_REG_SZ, nullptr, value, &size) ==
        ERROR_SUCCESS) {
        info_dll_ = value;
    }
}

// Also runs when a failed assertion leaves the test early. It puts back the Info Dll value alone.
DriverKeyGuard::~DriverKeyGuard()
{
    set_info_dll(info_dll_);
}

bool DriverKeyGuard::set_info_dll(const std::string &value)
{
    HKEY key;
    // Creates the key with its missing parents, so this works after delete_driver_key too.
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, DEVICE_KEY, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        return false;
    }
    // An empty value deletes the entry; if there was none to delete, the result is false.
    LONG rc = value.empty()
                  ? RegDeleteValueA(key, "Info Dll")
                  : RegSetValueExA(key, "Info Dll", 0, REG_SZ, reinterpret_cast<const BYTE *>(value.c_str()),
                                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

// DEVICE_KEY lies below DRIVER_KEY and goes with it. Success is judged by trying to open the key
// afterwards, so one that was already missing counts as deleted.
bool DriverKeyGuard::delete_driver_key()
{
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, DRIVER_KEY);
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, DRIVER_KEY, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        RegCloseKey(key);
        return false;
    }
    return true;
}

// False means that the launch failed or no window was ready in time; in the second case run->app
// still holds the started program and run->window is NULL.
bool start_app(Started *run, const std::string &tail, const std::vector<std::string> &env)
{
    if (!run->app.start(guidriver::app_exe(), tail, env)) {
        return false;
    }
    run->window = wait_main_or_select(run->app.pid(), guidriver::WAIT_LONG);
    return run->window != nullptr;
}

} // namespace e2e
