// What the end-to-end tests of the pages share: the prepared queues, the
// printer's bytes as the wire log shows them, the resource texts, and a
// fixture that starts the program against the simulated printer, shows a
// page and works its buttons, progress dialogs and message boxes.
#ifndef VX318UT_TESTS_SETTINGS_PAGE_E2E_H
#define VX318UT_TESTS_SETTINGS_PAGE_E2E_H

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/guidriver/guidriver.h"
#include "tests/simctl/simctl.h"

namespace page_e2e {

namespace gd = guidriver;

extern const char QUEUE_USB[];
extern const char QUEUE_ALIAS[];
extern const char QUEUE_COM[];
extern const char QUEUE_LPT[];
extern const char COM_QUEUE_PORT[];   // the COM queue's own port

extern const char STATUS[];
extern const char MODE[];
extern const char VERSION_QUERY[];
extern const char GATE_QUERY[];
extern const char COMMIT[];
// Commands that more than one program's tests look for.
extern const char SET_NAME[];
extern const char READ_NAME[];
extern const char SET_PIN_CODE[];
extern const char READ_PIN_CODE[];
extern const char READ_PIN_STATE[];
extern const char STATE_WITH[];       // the PIN state set to "with a code"
extern const char READ_SLEEP_OFF[];

// The waits of a change, and how much earlier a gap may be measured than
// the pause behind it: the log stamps a write when the simulator reads it.
const long SERIAL_WAIT = 1500;
const long USB_WAIT = 500;
const long COMMIT_WAIT = 3000;
const long EARLY = 100;
const long LATE = 4000;

std::string resource_string(UINT id);

// A message filled from a resource format with one number: the text around
// the number must be the format's own.
bool filled_from(const std::string &text, UINT id);

// A message formatted from a resource string with one system error code.
std::string formatted(UINT id, DWORD code);

// The port name the queue named QUEUE (UTF-8) prints to now, in UTF-8.
std::string queue_port(const char *queue);

// Upper-case hex of a text's bytes, as the wire log writes them.
std::string hex_of(const std::string &text);

// A text reply: its length byte, then its bytes.
std::string text_reply_hex(const std::string &text);

struct PortCase {
    const char *name;
    const char *queue;
    bool usb;
};

// The three kinds of queue port that reach the printer.
extern const PortCase PORTS[3];

std::string port_case_name(const ::testing::TestParamInfo<PortCase> &info);

struct Box {
    HWND window = nullptr;
    gd::MessageBoxInfo info;
};

// How a setting of pages 1 and 2 is worked and what the printer sees of
// it, written from the printer's byte tables rather than taken from the
// program.
struct Setting {
    const char *name;
    int page;               // 0 for "TAB1"
    int read, send, display, input;
    bool typed;             // the input is an edit field, else a choice list
    int progress;           // the progress bar of its dialog
    const char *sim_key;
    const char *read_hex;
    const char *set_hex;    // the set command without its value byte
    UINT err_diff;
    long serial_after_set;  // pause between the set command and the read-back
    long serial_before_commit;  // -1: no commit follows
    long at_end;            // pause before the dialog ends
    bool firmware_check;    // on USB
    bool reads_stored_byte; // reads the item before its set command
    UINT serial_done;       // the message after a serial change
};

extern const Setting POWEROFF;
extern const Setting CMDSYS;
extern const Setting AUTOSLEEP;
extern const Setting POWERSAVE;
extern const Setting *const SETTINGS[4];

// What the user puts into a setting's input: a typed text, or an entry of
// its choice list.
struct Entry {
    const char *text;
    int index;
};

class PageTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Starts the program (the build's, unless exe names another) on a queue
    // and shows the page of that index (0 for "TAB1") once the opening read
    // has filled the window. The opening's own printer traffic is cleared
    // from the log unless keep_opening_log_ is set.
    void start(const char *queue, int page = 1, const std::string &exe = gd::app_exe());
    void show_page(int page);

    HWND main_window() const { return main_; }
    HWND page() const { return pages_[shown_]; }
    int shown_page() const { return shown_; }
    HWND item(int id) const { return gd::control(page(), id); }
    std::string shown(int id) const { return gd::text(item(id)); }

    // Presses a read button after blanking its display, and waits until the
    // page has written the display again, as it does at the end of a read.
    void read_button(int button, int display);
    void wait_shown_again(int display);
    void read(int button, int display);

    // The page writes its display once a modal dialog has returned, and Wine
    // may take a few seconds to take a closed message box off the screen.
    bool shown_soon(int display, const std::string &expected);

    // A top-level window of the program that holds control id: a progress
    // dialog by its bar, "CONF" by its field.
    HWND find_dialog_with(int id);
    HWND wait_dialog_with(int id);

    Box wait_box();
    bool no_box_for(DWORD ms);
    void close_box(const Box &box);
    void expect_error(const Box &box, UINT id);
    // The error of a change that failed after its set command went out,
    // followed by the warning that the value may not be stored.
    void expect_unsaved_error(const Box &box, UINT id);
    void expect_information(const Box &box, UINT id);
    // 2400 after a change over USB, 2403 over a serial port.
    void expect_change_done(const Box &box, bool usb);

    // Follows a change that goes through, from its progress dialog (with a
    // plain COM queue on "FILE:" meanwhile) to the information box, which it
    // closes. Gives when the dialog ended, on the wire log's clock; steps,
    // when given, gets what watch_progress saw.
    long follow_change(int bar, std::vector<int> *steps = nullptr);

    // Presses a read button that the printer leaves unanswered: a plain COM
    // queue points at "FILE:" for the read and has its port back once 2100
    // shows.
    void expect_read_fails(int button);

    // Presses a read button on a queue whose port the program does not
    // serve: only the error box 2101, then the placeholder.
    void expect_read_unsupported(int button, int display);

    bool is_usb() const { return std::string(queue_) == QUEUE_USB; }
    bool is_com() const { return std::string(queue_) == QUEUE_COM; }
    // A COM queue has its own port back; other queues are never switched.
    void expect_queue_restored();
    // Watches the queue's port while a slow step runs: true when it was seen
    // on "FILE:" within ms.
    bool saw_file_port(DWORD ms);

    gd::App app_;
    const char *queue_ = nullptr;
    bool keep_opening_log_ = false;
    // How often start() looks for the filled window.
    DWORD start_poll_ms_ = 50;
    // Called at each look for the filled window.
    std::function<void()> start_watch_;

private:
    HWND find_page(int page);

    HWND main_ = nullptr;
    HWND pages_[4] = {};
    int shown_ = 0;
};

// PageTest worked by the rows of Setting.
class Pages : public PageTest {
protected:
    void start_on(const char *queue, const Setting &s) { start(queue, s.page); }
    void enter(const Setting &s, const Entry &entry);
    void send(const Setting &s, const Entry &entry);
    void read(const Setting &s) { PageTest::read(s.read, s.display); }
    std::string display(const Setting &s) const { return shown(s.display); }
    int selection(const Setting &s) const { return gd::combo_selection(item(s.input)); }
    // Any open progress dialog of these settings, or null.
    HWND open_progress() const;
};

// The positions a progress bar took while its dialog was open, each once,
// in order, leaving out the starting 0. Polled: short steps may be missed.
std::vector<int> watch_progress(DWORD pid, HWND dialog, int bar);

// Whether seen is made of steps of expected, in their order, and holds
// every one of must_see.
bool steps_fit(const std::vector<int> &seen, const std::vector<int> &expected, const std::vector<int> &must_see);

} // namespace page_e2e

#endif
