// Shared pieces of the start-up and main-window end-to-end tests.
#ifndef VX318UT_TESTS_APP_E2E_SUPPORT_H
#define VX318UT_TESTS_APP_E2E_SUPPORT_H

#include <windows.h>

#include <string>
#include <vector>

#include "tests/guidriver/guidriver.h"

namespace e2e {

extern const char DRIVER_KEY[];
extern const char DEVICE_KEY[];   // DRIVER_KEY\Quillon VX-318

// The queues of the prepared prefix.
extern const char USB_QUEUE[];
extern const char OTHER_DRIVER_QUEUE[];

// String ID of the resource module next to the program under test.
std::string resource_string(UINT id);

// The main window's title for DRIVER, formatted as the program does.
std::string main_title(const char *driver);

// Names of the local queues whose driver is "Quillon VX-318", in the
// spooler's order, found by the test itself.
std::vector<std::string> vx318_queues();

// Adds a local queue of the "Quillon VX-318" driver on PORT, its name in
// UTF-8; and takes a queue away.
bool add_driver_queue(const char *name, const char *port);
bool delete_queue(const char *name);

// The programs' journal of the COM queues they point at "FILE:", under
// HKEY_LOCAL_MACHINE (its 64-bit view), where every account's run finds it:
// one value per queue, its own port as the text. Earlier versions kept it
// under HKEY_CURRENT_USER, at LEGACY_SWITCH_JOURNAL.
extern const char SWITCH_JOURNAL[];
extern const char LEGACY_SWITCH_JOURNAL[];
// The port noted for QUEUE, "" when none is; a note written here stands for
// one of a run under any account.
std::string journal_note(const char *queue);
bool write_journal_note(const char *queue, const char *port);
// Removes the note of QUEUE from both journals.
void forget_journal_note(const char *queue);
// Gives the journal's key (made when missing) the owner and rights of the
// security descriptor SDDL; JOURNAL_SECURITY is the one the programs give
// it: administrators and SYSTEM fully, the users read.
extern const wchar_t JOURNAL_SECURITY[];
bool set_journal_security(const wchar_t *sddl);
// The same in an earlier version's journal.
std::string legacy_journal_note(const char *queue);
bool write_legacy_journal_note(const char *queue, const char *port);

// Which of the program's dialogs WINDOW is, by the controls it carries.
bool is_main_window(HWND window);
bool is_select_dialog(HWND window);

// The main window once it has shown every setting read when it opened:
// visible, and the first page's first display written.
bool main_window_filled(HWND window);

// The first dialog of the program that is either the filled main window or
// SELECT.
HWND wait_main_or_select(DWORD pid, DWORD timeout);

// The rule every dialog follows when it opens: centred over REFERENCE.
void expect_centred(HWND window, const RECT &reference);

// Saves the driver registration key's "Info Dll" value and puts the key and
// the value back when it goes, whatever the test did to them.
class DriverKeyGuard {
public:
    DriverKeyGuard();
    ~DriverKeyGuard();
    DriverKeyGuard(const DriverKeyGuard &) = delete;
    DriverKeyGuard &operator=(const DriverKeyGuard &) = delete;

    const std::string &info_dll() const { return info_dll_; }
    // Value "Info Dll" of the device key; an empty VALUE deletes it.
    static bool set_info_dll(const std::string &value);
    static bool delete_driver_key();

private:
    std::string info_dll_;
};

// The program started with TAIL, plus a main window reached through it.
struct Started {
    guidriver::App app;
    HWND window = nullptr;   // the main window or SELECT, whichever came
};

// Starts vx318ut.exe from the build with TAIL and waits for its main window
// or SELECT dialog. ENV holds extra variables.
bool start_app(Started *run, const std::string &tail, const std::vector<std::string> &env = {});

} // namespace e2e

#endif
