// Entry point: learns the queue, its port and the printer's model code, then
// runs the main window. Every path returns 0.
#include <windows.h>
#include <commctrl.h>

#include "app/main_window.h"
#include "app/startup.h"
#include "app/switched_queue.h"
#include "link/link.h"
#include "link/modules.h"
#include "link/port_redirect.h"
#include "resources/resource.h"
#include "state/app_state.h"

namespace {

void report(const char *text, UINT icon)
{
    MessageBoxA(nullptr, text, nullptr, MB_OK | icon);
}

// An error box of a resource string.
void report_string(UINT id)
{
    char text[TEXT_MAX];
    LoadStringA(g_app.resources, id, text, TEXT_MAX);
    report(text, MB_ICONERROR);
}

int platform_flag(void)
{
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = 148;
    GetVersionExA(&version);
    return version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS ? 1 : 2;
}

// Settles the queue from the command line or the SELECT dialog, both from
// QUEUES. 0 when the user cancelled.
int select_printer(const QueueList &queues, const char *command_line, char *selection)
{
    if (command_line[0] && queues.driver_queue(command_line)) {
        lstrcpynA(selection, command_line, TEXT_MAX);
        return 1;
    }
    Selection select = {&queues, selection};
    return DialogBoxParamA(g_app.resources, RES_SELECT, nullptr, select_proc,
                           reinterpret_cast<LPARAM>(&select)) != 1;
}

// The queue settled and learnt from one list of the spooler's queues, which
// goes before the main window opens; one on "FILE:" is another run's, and
// is learnt again once that run is done. 0 when the user cancelled.
int settle_queue(const char *command_line, QueueVerdict *verdict)
{
    const QueueList queues;
    char selection[TEXT_MAX] = "";
    if (!select_printer(queues, command_line, selection)) {
        return 0;
    }
    *verdict = learn_queue(queues, selection);
    return !is_file_port(g_app.port_name) || settle_switched_queue(verdict);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR tail, int)
{
    // Neither the current folder nor PATH may supply a module: one planted
    // there would run with the rights of whoever started the program.
    restrict_module_search();

    // Before anything reads a queue's port: one that a killed run left on
    // "FILE:" would be taken for a port the program cannot serve.
    restore_queues_left_switched();

    // The tail is one queue name, not parsed. A longer one is cut to fit; it
    // then names no queue and the SELECT dialog opens.
    char command_line[TEXT_MAX];
    lstrcpynA(command_line, tail, TEXT_MAX);

    if (!load_resource_module()) {
        report(TEXT_NO_RESOURCES, MB_ICONERROR);
        return 0;
    }
    if (!driver_key_present()) {
        report_string(IDS_NO_DRIVER_KEY);
        return 0;
    }
    InitCommonControls();
    g_app.platform = platform_flag();

    QueueVerdict verdict = QUEUE_OK;
    if (!settle_queue(command_line, &verdict)) {
        return 0;
    }
    if (verdict == QUEUE_NO_INFO_PATH) {
        report(TEXT_NO_INFO_PATH, MB_ICONERROR);
        return 0;
    }
    if (verdict == QUEUE_NOT_INSTALLED) {
        report_string(IDS_NO_DRIVER_KEY);
        return 0;
    }
    if (verdict == QUEUE_NO_INFO_MODULE) {
        report(TEXT_NO_INFO_MODULE, 0);
    }
    // Nothing could reach a USB printer without it.
    if (g_app.port_kind == PORT_USB && !portlib_load()) {
        report_string(IDS_NO_PORT_LIBRARY);
        return 0;
    }

    DialogBoxParamA(g_app.resources, RES_MAIN, nullptr, main_proc, 0);
    return 0;
}
