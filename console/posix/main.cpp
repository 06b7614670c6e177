// vx318cli on Linux: the settings of VX-318 printers from scripts, by
// device path or CUPS queue. This file takes the command line and the
// signals that end a run, and hands the words to console/program.cpp.
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "console/files.h"
#include "console/pin_entry.h"
#include "console/posix/open_printer.h"
#include "console/posix/session.h"
#include "console/program.h"
#include "console/report.h"

namespace {

const char USAGE_BEFORE_SETTINGS[] =
    "Usage:\n"
    "  vx318cli list [--json]\n"
    "  vx318cli get PRINTER... [SETTING...] [--json]     (or --all for every printer)\n"
    "  vx318cli set PRINTER SETTING=VALUE... [--yes] [--json]\n"
    "  vx318cli reset PRINTER --yes [--json]\n"
    "  vx318cli save PRINTER FILE [--with-name] [--json]\n"
    "  vx318cli diff PRINTER... FILE [--json]            (or diff FILE --all)\n"
    "  vx318cli apply FILE PRINTER... [--dry-run] [--backup DIR] [--yes] [--json]\n"
    "                                                    (or apply FILE --all)\n"
    "  vx318cli inventory PRINTER... [--json|--csv]        (or --all)\n"
    "  vx318cli --version\n"
    "\n"
    "A PRINTER is a serial device (/dev/ttyS0, /dev/ttyUSB0, /dev/ttyACM0, or\n"
    "/dev/rfcomm0 for one paired over Bluetooth), a USB printer-class device\n"
    "(/dev/usb/lp0, or usb:PATH), or the name of a CUPS queue, whose device URI\n"
    "(serial: or usb://) names the device. While a run talks to a printer, the\n"
    "CUPS queues on it are stopped, and started again after.\n"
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
    "--all        every CUPS queue of the VX-318 and every VX-318 printer-class\n"
    "             device that no such queue uses; the others are named with the\n"
    "             reason (\"skipped\" in JSON)\n"
    "--wait SECONDS  how long to wait for a printer another run is using (30)\n"
    "--model-code N  the model code the printer must report (0x0318, the VX-318's)\n"
    "--dry-run    apply: say what would change, send no change\n"
    "--backup DIR apply: save each printer's settings in DIR before changing it,\n"
    "             in a new file named by computer, printer, address and UTC time\n"
    "--with-name  save: keep the device name in the profile\n"
    "--address AA:BB:CC:DD:EE:FF  only the printer that holds this device address\n"
    "             (repeatable); with --all, save and set take it in place of a printer\n"
    "--name TEXT  only the printer whose device name is TEXT; a selector that\n"
    "             matches no printer or two is an error naming what was found\n"
    "--any-printer  apply: a profile saved from another printer's address too\n"
    "--jobs N     several printers: at most N at once (default: all, one per port)\n"
    "--csv        inventory: one RFC 4180 row per printer, with a header\n"
    "--           the words after it are neither options nor settings: printers,\n"
    "             or files (get -- poweroff reads the queue poweroff)\n"
    "\n"
    "Exit codes (with several printers, the highest):\n"
    "  0  done; diff: nothing differs\n"
    "  1  diff or apply --dry-run: a setting differs\n"
    "  2  bad usage, value, profile or file; nothing was sent\n"
    "  3  the queue, device, device kind or model is wrong\n"
    "  4  a printer operation failed (no answer, read-back differs, not committed,\n"
    "     device not opened) or was interrupted (Ctrl+C, a signal, the terminal\n"
    "     closed), or the CUPS queues could not be listed, stopped or started\n"
    "     again\n"
    "  5  busy: another run holds the printer\n";

const int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

const char *signal_name(int signal_number)
{
    switch (signal_number) {
    case SIGINT:
        return "Ctrl+C";
    case SIGHUP:
        return "the terminal was closed";
    case SIGQUIT:
        return "Ctrl+\\";
    }
    return "a request to end (SIGTERM)";
}

sigset_t ending_signals(void)
{
    sigset_t set;
    sigemptyset(&set);
    for (const int s : ENDING_SIGNALS)
        sigaddset(&set, s);
    return set;
}

// A signal that ends the run is taken on a thread of its own, never in a
// handler: the queues stopped start again, a terminal gets its echo back,
// the empty file a save made goes; then the run ends with its report and
// the code the report gives.
void wait_for_end(void)
{
    const sigset_t set = ending_signals();
    int signal_number = 0;
    while (sigwait(&set, &signal_number) != 0) {
    }
    session_may_end();
    pin_entry_may_end();
    file_made_may_end();
    int code = 0;
    report_interrupted(signal_name(signal_number), &code);
    _exit(code);
}

// Whether text is UTF-8 the report can carry whole.
bool is_utf8(const std::string &text)
{
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        size_t more = 0;
        std::uint32_t code = b;
        std::uint32_t least = 0;
        if (b >= 0x80 && (b & 0xE0) == 0xC0) {
            more = 1, code = b & 0x1F, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            more = 2, code = b & 0x0F, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            more = 3, code = b & 0x07, least = 0x10000;
        } else if (b >= 0x80) {
            return false;
        }
        if (i + more >= text.size() + (more == 0 ? 1 : 0))
            return false;
        for (size_t k = 1; k <= more; ++k) {
            const unsigned char c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (c & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

// 0 to 0xFFFF, in decimal or with 0x in hexadecimal: the status block
// carries the low 16 bits of the code.
bool model_code_of(const std::string &text, std::uint32_t *code)
{
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    if (digits.empty() || digits.size() > 5)
        return false;
    std::uint32_t value = 0;
    for (const char c : digits) {
        const int d = c >= '0' && c <= '9' ? c - '0'
                      : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                    : -1;
        if (d < 0)
            return false;
        value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
    }
    if (value > 0xFFFF)
        return false;
    *code = value;
    return true;
}

}  // namespace

std::string usage_text(void)
{
    return std::string(USAGE_BEFORE_SETTINGS) + USAGE_SETTINGS + USAGE_AFTER_SETTINGS;
}

void watch_interruptions(void)
{
    std::thread(wait_for_end).detach();
}

std::string take_platform_options(std::vector<std::string> *args)
{
    static const std::string OPTION = "--model-code";
    for (size_t i = 0; i < args->size() && (*args)[i] != "--"; ++i) {
        const std::string &word = (*args)[i];
        const bool joined = word.compare(0, OPTION.size() + 1, OPTION + "=") == 0;
        if (word != OPTION && !joined)
            continue;
        if (!joined && i + 1 >= args->size())
            return "--model-code needs a value";
        const std::string value = joined ? word.substr(OPTION.size() + 1) : (*args)[i + 1];
        std::uint32_t code = 0;
        if (!model_code_of(value, &code))
            return "--model-code takes 0 to 65535, or 0x0000 to 0xFFFF";
        set_wanted_model_code(code);
        args->erase(args->begin() + static_cast<std::ptrdiff_t>(i),
                    args->begin() + static_cast<std::ptrdiff_t>(i + (joined ? 1 : 2)));
        --i;
    }
    return std::string();
}

int prepare_commands(std::string *)
{
    return EXIT_DONE;
}

int main(int argc, char **argv)
{
    // A core file would keep what the run held in memory, a PIN code too.
    const struct rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    // Blocked before any thread starts, so that only the thread that waits
    // for them takes them; a closed pipe is a failed write, not an end.
    const sigset_t set = ending_signals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> args;
    size_t bad_argument = 0;
    for (int i = 1; i < argc; ++i) {
        args.push_back(argv[i]);
        if (bad_argument == 0 && !is_utf8(args.back()))
            bad_argument = static_cast<size_t>(i);
    }
    return run_program(args, bad_argument);
}
