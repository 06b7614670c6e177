// The fixture of the page tests: the real program started on one of the
// prepared queues, showing one page, against the simulated printer; and the
// checks those tests share.
#ifndef VX318UT_TESTS_SETTINGS_PAGE_TEST_H
#define VX318UT_TESTS_SETTINGS_PAGE_TEST_H

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/guidriver/guidriver.h"
#include "tests/simctl/simctl.h"

namespace pagetest {

extern const char QUEUE_USB[];
extern const char QUEUE_ALIAS[];
extern const char QUEUE_COM[];
extern const char QUEUE_LPT[];
extern const char COM_QUEUE_PORT[];

// Bytes on the wire, as the wire log shows them.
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

// String ID of the resource module beside the program.
std::string resource_string(UINT id);

// A message filled from a resource format with one number: the text around
// the number must be the format's own.
bool filled_from(const std::string &text, UINT id);

// The port a printer queue prints to now.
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
    guidriver::MessageBoxInfo info;
};

class PageTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Starts the program on queue and shows tab index, the page that holds
    // both marker controls. The opening's own printer traffic is cleared
    // from the wire log.
    void start(const char *queue, int index, int marker, int other_marker);

    HWND item(int id) { return guidriver::control(page_, id); }
    std::string shown(int id) { return guidriver::text(item(id)); }

    // Presses a read button after blanking its display, and waits until the
    // page has written the display again, as it does at the end of a read.
    void read_button(int button, int display);
    void wait_shown_again(int display);

    // The page writes its display once a modal dialog has returned, and Wine
    // may take a few seconds to take a closed message box off the screen.
    bool shown_soon(int display, const std::string &expected);

    // A top-level window of the program that holds control id.
    HWND find_dialog_with(int id);
    HWND wait_dialog_with(int id);

    Box wait_box();
    bool no_box_for(DWORD ms);
    void close_box(const Box &box);
    void expect_error(const Box &box, UINT id);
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
    void expect_queue_restored();
    // Watches the queue's port while a slow step runs: true when it was seen
    // on "FILE:" within ms.
    bool saw_file_port(DWORD ms);

    guidriver::App app_;
    const char *queue_ = nullptr;
    HWND page_ = nullptr;
};

// The positions a progress bar took while its dialog was open, each once,
// in order, leaving out the starting 0. Polled: short steps may be missed.
std::vector<int> watch_progress(DWORD pid, HWND dialog, int bar);

// Whether seen is made of steps of expected, in their order, and holds
// every one of must_see.
bool steps_fit(const std::vector<int> &seen, const std::vector<int> &expected, const std::vector<int> &must_see);

}  // namespace pagetest

#endif
