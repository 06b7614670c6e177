// What the end-to-end tests of the pages share: the prepared queues, the
// printer's bytes as the wire log shows them, the resource texts, and a
// fixture that starts the program against the simulated printer, shows a
// page and works its buttons, progress dialogs and message boxes.
#ifndef VX318UT_TESTS_SETTINGS_PAGE_E2E_H
#define VX318UT_TESTS_SETTINGS_PAGE_E2E_H

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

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

// The three queues that reach the printer, one of each port kind.
struct PortCase {
    const char *name;
    const char *queue;
    bool usb;
};

extern const PortCase PORTS[3];

// The port name a queue prints to now.
std::string queue_port(const char *queue);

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

    // Starts the program on a queue and shows the page of that index (0 for
    // "TAB1"). The opening's own printer traffic is cleared from the log.
    void start(const char *queue, int page = 1);
    void show_page(int page);

    HWND main_window() const { return main_; }
    HWND page() const { return pages_[shown_]; }
    HWND item(int id) const { return gd::control(page(), id); }
    std::string text_of(int id) const { return gd::text(item(id)); }

    // Presses a read button after marking its display, and waits until the
    // page has written the display again, which it does after every read.
    void press_read(int button, int display);
    void wait_written(int display);
    void read(int button, int display);

    // The page writes its display once the dialog has returned, and Wine
    // may take a few seconds to take a closed message box off the screen.
    bool shows_soon(int display, const std::string &expected);

    // The open progress dialog whose template carries this progress bar.
    HWND wait_progress(int bar);

    Box wait_box();
    bool no_box_for(DWORD ms);
    void close_box(const Box &box);
    void expect_error(const Box &box, UINT id);
    void expect_information(const Box &box, UINT id);

    bool is_com() const;
    // A COM queue has its own port back; other queues are never switched.
    void expect_queue_restored();

    gd::App app_;
    const char *queue_ = nullptr;

private:
    HWND main_ = nullptr;
    HWND pages_[2] = {};
    int shown_ = 0;
};

// PageTest worked by the rows of Setting.
class Pages : public PageTest {
protected:
    void start_on(const char *queue, const Setting &s) { start(queue, s.page); }
    void enter(const Setting &s, const Entry &entry);
    void send(const Setting &s, const Entry &entry);
    void read(const Setting &s) { PageTest::read(s.read, s.display); }
    std::string display(const Setting &s) const { return text_of(s.display); }
    int selection(const Setting &s) const { return gd::combo_selection(item(s.input)); }
    // Any open progress dialog of these settings, or null.
    HWND open_progress() const;
};

} // namespace page_e2e

#endif
