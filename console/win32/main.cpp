// vx318cli on Windows: the settings of VX-318 printers from scripts. The
// operations are the windows' own; this file takes the command line as the
// system split it and hands it to console/program.cpp.
#include <windows.h>
#include <shellapi.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "console/files.h"
#include "console/pin_entry.h"
#include "console/program.h"
#include "console/report.h"
#include "win32/modules.h"
#include "win32/port_redirect.h"
#include "win32/queues.h"
#include "win32/resource_module.h"
#include "win32/wide_text.h"

namespace {

const char USAGE_BEFORE_SETTINGS[] =
    "Usage:\n"
    "  vx318cli list [--json]\n"
    "  vx318cli get QUEUE... [SETTING...] [--json]       (or --all for every queue)\n"
    "  vx318cli set QUEUE SETTING=VALUE... [--yes] [--json]\n"
    "  vx318cli reset QUEUE --yes [--json]\n"
    "  vx318cli save QUEUE FILE [--with-name] [--json]\n"
    "  vx318cli diff QUEUE... FILE [--json]              (or diff FILE --all)\n"
    "  vx318cli apply FILE QUEUE... [--dry-run] [--backup DIR] [--yes] [--json]\n"
    "                                                    (or apply FILE --all)\n"
    "  vx318cli inventory QUEUE... [--json|--csv]         (or --all)\n"
    "  vx318cli --version\n"
    "\n";

const char USAGE_AFTER_SETTINGS[] =
    "A profile holds any of the settings but pin and address. save writes the\n"
    "printer's settings, its device name only with --with-name. diff lists the\n"
    "settings of the profile that differ; apply changes only those, on every\n"
    "printer at once (see --jobs), reads them back and reports per printer.\n"
    "For FILE, diff and apply take - to read the profile from standard input.\n"
    "\n"
    "--json       one JSON object on standard output, whatever happens\n"
    "--quiet      no progress lines on standard error\n"
    "--yes        go on when the printer's firmware cannot be confirmed for a change\n"
    "--all        every queue of the VX-318 driver on a USB or COM port (or on\n"
    "             FILE:, where another run points a COM queue while it works);\n"
    "             the others are named with the reason (\"skipped\" in JSON)\n"
    "--wait SECONDS  how long to wait for a printer another run is using (30)\n"
    "--dry-run    apply: say what would change, send no change\n"
    "--backup DIR apply: save each printer's settings in DIR before changing it,\n"
    "             in a new file named by computer, queue, address and UTC time\n"
    "--with-name  save: keep the device name in the profile\n"
    "--address AA:BB:CC:DD:EE:FF  only the printer that holds this device address\n"
    "             (repeatable); with --all, save and set take it in place of a queue\n"
    "--name TEXT  only the printer whose device name is TEXT; a selector that\n"
    "             matches no printer or two is an error naming what was found\n"
    "--any-printer  apply: a profile saved from another printer's address too\n"
    "--jobs N     several printers: at most N at once (default: all, one per port),\n"
    "             side by side; the USB port library takes one call at a time\n"
    "--csv        inventory: one RFC 4180 row per printer, with a header\n"
    "--           the words after it are neither options nor settings: queue\n"
    "             names, or files (get -- poweroff reads the queue poweroff)\n"
    "\n"
    "Exit codes (with several queues, the highest):\n"
    "  0  done; diff: nothing differs\n"
    "  1  diff or apply --dry-run: a setting differs\n"
    "  2  bad usage, value, profile or file; nothing was sent\n"
    "  3  the queue, driver, port kind or model is wrong\n"
    "  4  a printer operation failed (no answer, read-back differs, not committed)\n"
    "     or was interrupted (Ctrl+C, console closed), or the printer queues could\n"
    "     not be listed (the spooler's error is in the report)\n"
    "  5  busy: another run holds the printer\n"
    "Exit code 1 meant \"a printer operation failed\" before version 1.0.1; that is 4 now.\n";

const char *console_event_name(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
        return "Ctrl+C";
    case CTRL_BREAK_EVENT:
        return "Ctrl+Break";
    case CTRL_CLOSE_EVENT:
        return "the console was closed";
    case CTRL_LOGOFF_EVENT:
        return "the user logged off";
    case CTRL_SHUTDOWN_EVENT:
        return "Windows is shutting down";
    }
    return "a console event";
}

// Ctrl+C or a closed console ends the program at once, on a thread of its
// own: a switched queue gets its own port back first, a console its echo,
// and the empty file a save made goes; then the run ends with its report.
// Once the report has been written the program ends with the code the
// report gives: the system's own handler would end it with another.
BOOL WINAPI on_console_event(DWORD event)
{
    session_may_end();
    pin_entry_may_end();
    file_made_may_end();
    int code = 0;
    report_interrupted(console_event_name(event), &code);
    ExitProcess(static_cast<UINT>(code));
}

// The window's message, and the file it tried with what was wrong with it.
std::string resource_module_failure(const ResourceModule &resources)
{
    std::string text = std::string(TEXT_NO_RESOURCES) + " ";
    if (resources.path.empty())
        return text + "The program's own path cannot be read.";
    text += resources.path;
    if (resources.outcome == RESOURCE_MODULE_NOT_LOADED)
        return text + ": system error " + std::to_string(resources.error);
    if (resources.version.empty())
        return text + " holds no version record; this program is version " VX318UT_VERSION;
    return text + " is version " + resources.version + ", this program " VX318UT_VERSION;
}

// The command line's words in UTF-16, as the system split them, in UTF-8:
// the ANSI ones would hold "?" for every character outside the code page,
// and two queue names could become one. A word that is not valid UTF-16
// cannot be kept whole: *bad gets its number (from 1), else 0.
std::vector<std::string> utf8_arguments(size_t *bad)
{
    std::vector<std::string> args;
    *bad = 0;
    int count = 0;
    wchar_t **words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!words)
        return args;
    for (int i = 1; i < count; ++i) {
        std::string word;
        if (!utf8_from_wide(words[i], word) && *bad == 0)
            *bad = static_cast<size_t>(i);
        args.push_back(word);
    }
    LocalFree(words);
    return args;
}

}  // namespace

std::string usage_text(void)
{
    return std::string(USAGE_BEFORE_SETTINGS) + USAGE_SETTINGS + USAGE_AFTER_SETTINGS;
}

void watch_interruptions(void)
{
    SetConsoleCtrlHandler(on_console_event, TRUE);
}

std::string take_platform_options(std::vector<std::string> *)
{
    return std::string();
}

int prepare_commands(std::string *error)
{
    restore_queues_left_switched();
    const ResourceModule resources = open_resource_module(VX318UT_VERSION);
    if (resources.outcome != RESOURCE_MODULE_LOADED) {
        *error = resource_module_failure(resources);
        return EXIT_QUEUE;
    }
    g_app.resources = resources.module;
    return EXIT_DONE;
}

int main()
{
    // Neither the current folder nor PATH may supply a module.
    restrict_module_search();
    size_t bad_argument = 0;
    const std::vector<std::string> args = utf8_arguments(&bad_argument);
    return run_program(args, bad_argument);
}
