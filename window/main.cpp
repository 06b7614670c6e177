// Entry point: learns the queue, its port and the printer's model code, then
// runs the main window. Every path returns 0.
#include <windows.h>
#include <commctrl.h>

#include "resources/resource.h"
#include "win32/app_state.h"
#include "win32/link.h"
#include "win32/modules.h"
#include "win32/port_redirect.h"
#include "win32/resource_module.h"
#include "win32/wide_text.h"
#include "window/main_window.h"
#include "window/messages.h"
#include "window/startup.h"
#include "window/switched_queue.h"

#include <string>
#include <vector>

namespace {

void show_start_box(const char *text, UINT icon)
{
    MessageBoxA(nullptr, text, nullptr, MB_OK | icon);
}

// An error box of a resource string.
void show_start_error(UINT id)
{
    char text[TEXT_MAX];
    LoadStringA(g_app.resources, id, text, TEXT_MAX);
    show_start_box(text, MB_ICONERROR);
}

int platform_flag(void)
{
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = 148;
    GetVersionExA(&version);
    return version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS ? 1 : 2;
}

// The command line after the program's name and the blanks that follow
// it, as the system gives WinMain its tail, but in UTF-16.
const wchar_t *command_line_tail(const wchar_t *line)
{
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"')
            ++line;
        if (*line == L'"')
            ++line;
    } else {
        while (*line && *line != L' ' && *line != L'\t')
            ++line;
    }
    while (*line == L' ' || *line == L'\t')
        ++line;
    return line;
}

// Settles the queue from the command line or the SELECT dialog, both from
// QUEUES: null in *chosen when SELECT's list was empty. 0 when the user
// cancelled. A name that is not valid UTF-16, or that two queues share,
// names no queue: SELECT opens.
int select_printer(const QueueList &queues, const std::wstring &command_line, const SpoolerQueue **chosen)
{
    std::string name;
    if (!command_line.empty() && utf8_from_wide(command_line.c_str(), name)
        && queues.driver_queue(name, chosen) == MATCH_ONE) {
        return 1;
    }
    std::vector<SpoolerQueue> offered;
    for (const SpoolerQueue &queue : queues.driver_queues()) {
        if (queue.whole)
            offered.push_back(queue);
    }
    Selection select = {&offered, -1};
    if (DialogBoxParamW(g_app.resources, RES_SELECT_WIDE, nullptr, select_proc, reinterpret_cast<LPARAM>(&select))
        == 1) {
        return 0;
    }
    // The very entry chosen, not its text: two entries may read alike.
    *chosen = nullptr;
    if (select.index >= 0 && static_cast<size_t>(select.index) < offered.size()
        && queues.driver_queue(offered[static_cast<size_t>(select.index)].name, chosen) != MATCH_ONE) {
        *chosen = nullptr;
    }
    return 1;
}

// The spooler could not list its queues: said, with its error, instead of
// an empty SELECT.
void report_list_failed(DWORD error)
{
    char text[FORMATTED_MAX];
    format_text(IDS_QUEUE_LIST_FAILED, error, text);
    show_start_box(text, MB_ICONERROR);
}

// The queue settled and learnt from one list of the spooler's queues, which
// goes before the main window opens. 0 when the user cancelled or the list
// could not be read.
int settle_queue(const std::wstring &command_line, QueueVerdict *verdict)
{
    const QueueList queues;
    if (!queues.listed()) {
        report_list_failed(queues.error());
        return 0;
    }
    const SpoolerQueue *chosen = nullptr;
    if (!select_printer(queues, command_line, &chosen)) {
        return 0;
    }
    *verdict = learn_queue(chosen);
    return !is_file_port(g_app.port_name) || settle_switched_queue(verdict);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // Neither the current folder nor PATH may supply a module: one planted
    // there would run with the rights of whoever started the program.
    restrict_module_search();

    // Before anything reads a queue's port: one that a killed run left on
    // "FILE:" would be taken for a port the program cannot serve.
    restore_queues_left_switched();

    // The tail is one queue name, not parsed, taken in UTF-16 so that the
    // name reaches the spooler as it was typed.
    const std::wstring command_line = command_line_tail(GetCommandLineW());

    const ResourceModule resources = open_resource_module(VX318UT_VERSION);
    if (resources.outcome != RESOURCE_MODULE_LOADED) {
        show_start_box(TEXT_NO_RESOURCES, MB_ICONERROR);
        return 0;
    }
    g_app.resources = resources.module;
    if (!driver_key_present()) {
        show_start_error(IDS_NO_DRIVER_KEY);
        return 0;
    }
    InitCommonControls();
    g_app.platform = platform_flag();

    QueueVerdict verdict = QUEUE_OK;
    if (!settle_queue(command_line, &verdict)) {
        return 0;
    }
    if (verdict == QUEUE_NO_INFO_PATH) {
        show_start_box(TEXT_NO_INFO_PATH, MB_ICONERROR);
        return 0;
    }
    if (verdict == QUEUE_NOT_INSTALLED) {
        show_start_error(IDS_NO_DRIVER_KEY);
        return 0;
    }
    if (verdict == QUEUE_NO_INFO_MODULE) {
        show_start_box(TEXT_NO_INFO_MODULE, 0);
    }
    // Nothing could reach a USB printer without it.
    if (g_app.port_kind == PORT_USB && !portlib_load()) {
        show_start_error(IDS_NO_PORT_LIBRARY);
        return 0;
    }

    run_main_window();
    return 0;
}
