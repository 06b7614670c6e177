// Entry point: learns the queue, its port and the printer's model code, then
// runs the main window. Every path returns 0.
#include <windows.h>
#include <commctrl.h>

#include "app/main_window.h"
#include "app/startup.h"
#include "link/port_redirect.h"
#include "resources/resource.h"
#include "state/app_state.h"

namespace {

void report(const char *text, UINT icon)
{
    MessageBoxA(nullptr, text, nullptr, MB_OK | icon);
}

// Only ever from the program's own folder: without it, a relative or
// rooted name would load whatever module of that name lies elsewhere.
int load_resources(void)
{
    char path[TEXT_MAX + 16];
    if (!module_directory(path)) {
        return 0;
    }
    lstrcatA(path, "\\vx318ut.dll");
    g_app.resources = LoadLibraryA(path);
    return g_app.resources != nullptr;
}

int platform_flag(void)
{
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = 148;
    GetVersionExA(&version);
    return version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS ? 1 : 2;
}

// Settles the queue from the command line or the SELECT dialog. 0 when the
// user cancelled.
int select_printer(const char *command_line, char *selection)
{
    if (command_line[0] && queue_exists(command_line) && queue_has_right_driver(command_line)) {
        lstrcpynA(selection, command_line, TEXT_MAX);
        return 1;
    }
    return DialogBoxParamA(g_app.resources, RES_SELECT, nullptr, select_proc,
                           reinterpret_cast<LPARAM>(selection)) != 1;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR tail, int)
{
    // The current directory must never supply a DLL: "Info Dll" may be a bare
    // file name, and a planted one would run with the user's rights.
    SetDllDirectoryA("");

    // Before anything reads a queue's port: one that a killed run left on
    // "FILE:" would be taken for a port the program cannot serve.
    restore_queues_left_switched();

    // The tail is one queue name, not parsed. A longer one is cut to fit; it
    // then names no queue and the SELECT dialog opens.
    char command_line[TEXT_MAX];
    lstrcpynA(command_line, tail, TEXT_MAX);

    if (!load_resources()) {
        report("Fault to load resource file.", MB_ICONERROR);
        return 0;
    }
    if (!driver_key_present()) {
        char text[TEXT_MAX];
        LoadStringA(g_app.resources, IDS_NO_DRIVER_KEY, text, TEXT_MAX);
        report(text, MB_ICONERROR);
        return 0;
    }
    InitCommonControls();
    g_app.platform = platform_flag();

    char selection[TEXT_MAX] = "";
    if (!select_printer(command_line, selection)) {
        return 0;
    }
    lstrcpynA(g_app.printer_name, selection, TEXT_MAX);
    queue_driver_name(g_app.printer_name, g_app.driver_name);
    queue_port_name(g_app.printer_name, g_app.port_name);
    g_app.port_kind = classify_port(g_app.port_name);

    char key[TEXT_MAX * 2];
    wsprintfA(key, "%s\\%s", DRIVER_KEY, g_app.driver_name);
    if (!read_registry_string(HKEY_LOCAL_MACHINE, key, "Info Dll", g_app.info_dll_path)) {
        report("Fault to load information file name.", MB_ICONERROR);
        return 0;
    }
    if (!query_model_code(g_app.info_dll_path, g_app.printer_name, &g_app.model_code)) {
        report("Failed to load Driver Information File.", 0);
        g_app.model_code = 0xFFFF;
    }

    DialogBoxParamA(g_app.resources, RES_MAIN, nullptr, main_proc, 0);
    return 0;
}
