/*
 * Drives the real program through its windows and checks what its pages, dialogs and message boxes
 * show. A test calls start first, because the other fixture methods work on the process, page and
 * queue name it stores. Reads go from a blanked display and a button click to a rewritten display
 * or an error box; follow_change picks up once a change has been sent and follows its progress
 * dialog to the closing box. Expected texts come from the resource module, and port checks ask the
 * spooler rather than the program.
 */
#include "tests/settings/page_test.h"

#include <commctrl.h>
#include <winspool.h>

#include <algorithm>

#include "resources/resource.h"

namespace gd = guidriver;

namespace pagetest {

const char QUEUE_USB[] = "VX-318 USB";
const char QUEUE_ALIAS[] = "VX-318 TGCOM";
const char QUEUE_COM[] = "VX-318 COM";
const char QUEUE_LPT[] = "VX-318 LPT";
// Compared as a whole string with the spooler's port name, so the prepared queue must use exactly
// this spelling, colon included.
const char COM_QUEUE_PORT[] = "COM6:";

const char STATUS[] = "1B6953";
const char MODE[] = "1B696101";
const char VERSION_QUERY[] = "550E01";
const char GATE_QUERY[] = "550E00";
const char COMMIT[] = "550D03";

const PortCase PORTS[3] = {
    {"Usb", QUEUE_USB, true},
    {"AliasCom", QUEUE_ALIAS, false},
    {"Com", QUEUE_COM, false},
};

// googletest appends this to the test name, so each row's name must be unique and hold only
// letters and digits.
std::string port_case_name(const ::testing::TestParamInfo<PortCase> &info)
{
    return info.param.name;
}

std::string resource_string(UINT id)
{
    // Loaded once and kept for the whole run; as a data file its strings can be read without
    // running the module's code.
    static HMODULE module = LoadLibraryExA((gd::bin_dir() + "\\vx318ut.dll").c_str(), nullptr,
                                           LOAD_LIBRARY_AS_DATAFILE);
    // Starts empty so that an unknown id gives an empty string; a text longer than 259 characters
    // is cut.
    char text[260] = "";
    LoadStringA(module, id, text, sizeof text);
    return text;
}

// With the format "Error %lu!", "Error 12!" passes, while "Error !" and "Error x!" fail. A format
// without the placeholder must match the text exactly.
bool filled_from(const std::string &text, UINT id)
{
    const std::string format = resource_string(id);
    const std::string::size_type mark = format.find("%lu");
    if (mark == std::string::npos)
        return text == format;
    const std::string head = format.substr(0, mark);
    const std::string tail = format.substr(mark + 3);
    // Demands at least one character for the number, and keeps the subtraction below from wrapping
    // around.
    if (text.size() <= head.size() + tail.size())
        return false;
    const std::string number = text.substr(head.size(), text.size() - head.size() - tail.size());
    return text.compare(0, head.size(), head) == 0
           && text.compare(text.size() - tail.size(), tail.size(), tail) == 0
           && number.find_first_not_of("0123456789") == std::string::npos;
}

// Failures come back as texts in parentheses, which match no port name, so a comparison fails with
// a readable value.
std::string queue_port(const char *queue)
{
    HANDLE printer = nullptr;
    if (!OpenPrinterA(const_cast<char *>(queue), &printer, nullptr))
        return "(cannot open)";
    DWORD needed = 0;
    // This first call is expected to fail; it only reports the size needed.
    GetPrinterA(printer, 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed + 1);
    std::string port = "(cannot read)";
    // pPortName points into the buffer, so the name is copied into the string before the buffer
    // goes.
    if (GetPrinterA(printer, 2, buffer.data(), needed, &needed))
        port = reinterpret_cast<PRINTER_INFO_2A *>(buffer.data())->pPortName;
    ClosePrinter(printer);
    return port;
}

std::string hex_of(const std::string &text)
{
    return sim_hex(std::vector<unsigned char>(text.begin(), text.end()));
}

// "60" gives "023630". The length has one byte, so the text may hold at most 255 characters.
std::string text_reply_hex(const std::string &text)
{
    return sim_hex({static_cast<unsigned char>(text.size())}) + hex_of(text);
}

void PageTest::SetUp()
{
    ASSERT_TRUE(sim_reset());
}

// A page is known by holding both marker controls as a direct child of a top-level window, which
// also finds it while its tab is hidden. A failed assertion leaves only this method, not the
// calling test.
void PageTest::start(const char *queue, int index, int marker, int other_marker)
{
    queue_ = queue;
    ASSERT_TRUE(app_.start(gd::app_exe(), queue));
    auto find_page = [&]() -> HWND {
        for (HWND top : gd::windows_of(app_.pid())) {
            for (HWND child = GetWindow(top, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                if (GetDlgItem(child, marker) && GetDlgItem(child, other_marker))
                    return child;
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(gd::wait_until([&] { return find_page() != nullptr; }, gd::WAIT_LONG))
        << "no main window with page " << index + 1;
    page_ = find_page();
    ASSERT_TRUE(gd::choose_tab(gd::control(GetParent(page_), IDC_MAIN_TAB), index));
    ASSERT_TRUE(gd::wait_until([&] { return gd::is_visible(page_) != 0; }, gd::WAIT_SHORT));
    // Cleared last, so that the log a test reads begins with its own actions.
    ASSERT_TRUE(sim_log_clear());
}

// The "-" must be in place before the click, since wait_shown_again takes any other text as the
// sign of a finished read. Returns right after the click, which lets a caller deal with a message
// box in between.
void PageTest::read_button(int button, int display)
{
    ASSERT_TRUE(gd::set_text(item(display), "-"));
    ASSERT_TRUE(gd::click(item(button)));
}

void PageTest::wait_shown_again(int display)
{
    ASSERT_TRUE(gd::wait_until([&] { return shown(display) != "-"; }, gd::WAIT_LONG));
}

bool PageTest::shown_soon(int display, const std::string &expected)
{
    return gd::wait_until([&] { return shown(display) == expected; }, gd::WAIT_LONG) != 0;
}

HWND PageTest::find_dialog_with(int id)
{
    for (HWND top : gd::windows_of(app_.pid())) {
        if (GetDlgItem(top, id))
            return top;
    }
    return nullptr;
}

HWND PageTest::wait_dialog_with(int id)
{
    HWND dialog = nullptr;
    gd::wait_until([&] { return (dialog = find_dialog_with(id)) != nullptr; }, gd::WAIT_LONG);
    return dialog;
}

// On a timeout the window stays null, which the expect methods report as a missing box. If the
// icon is never recognised, the last reading is returned as it is.
Box PageTest::wait_box()
{
    Box box;
    box.window = gd::wait_message_box(app_.pid(), gd::WAIT_LONG);
    if (!box.window)
        return box;
    // Every box here has an icon; it is told from the screen, so give a box
    // that has just opened the time to paint it.
    gd::wait_until([&] {
        gd::read_message_box(box.window, &box.info);
        return box.info.icon != gd::ICON_NONE && box.info.icon != gd::ICON_UNKNOWN;
    }, gd::WAIT_SHORT);
    return box;
}

// Takes the full time when it succeeds.
bool PageTest::no_box_for(DWORD ms)
{
    return !gd::wait_until([&] { return gd::find_message_box(app_.pid()) != nullptr; }, ms);
}

void PageTest::close_box(const Box &box)
{
    ASSERT_TRUE(gd::answer_message_box(box.window, IDOK));
    // Waiting here keeps a later wait_box from finding the box just answered.
    ASSERT_TRUE(gd::wait_gone(box.window, gd::WAIT_SHORT));
}

// The number in the text is not compared, only the wording around it. The caption must differ from
// the one information boxes carry.
void PageTest::expect_error(const Box &box, UINT id)
{
    ASSERT_NE(box.window, nullptr) << "no message box";
    EXPECT_TRUE(filled_from(box.info.text, id)) << box.info.text;
    EXPECT_EQ(box.info.icon, gd::ICON_ERROR);
    EXPECT_NE(box.info.caption, resource_string(IDS_CAPTION));
}

void PageTest::expect_information(const Box &box, UINT id)
{
    ASSERT_NE(box.window, nullptr) << "no message box";
    EXPECT_EQ(box.info.text, resource_string(id));
    EXPECT_EQ(box.info.caption, resource_string(IDS_CAPTION));
    EXPECT_EQ(box.info.icon, gd::ICON_BLUE);
    EXPECT_EQ(box.info.buttons, std::vector<int>{IDOK});
}

void PageTest::expect_change_done(const Box &box, bool usb)
{
    expect_information(box, usb ? IDS_CHANGE_DONE : IDS_CHANGE_DONE_SERIAL);
}

void PageTest::expect_queue_restored()
{
    if (is_com()) {
        EXPECT_EQ(queue_port(QUEUE_COM), COM_QUEUE_PORT);
    }
}

bool PageTest::saw_file_port(DWORD ms)
{
    return gd::wait_until([&] { return queue_port(queue_) == "FILE:"; }, ms) != 0;
}

// Uses EXPECT because googletest's fatal assertions cannot be used in a method that returns a
// value. Gives -1 when no dialog appears.
long PageTest::follow_change(int bar, std::vector<int> *steps)
{
    HWND progress = wait_dialog_with(bar);
    EXPECT_NE(progress, nullptr) << "no progress dialog";
    if (!progress)
        return -1;
    if (is_com()) {
        EXPECT_EQ(queue_port(QUEUE_COM), "FILE:");
    }
    if (steps)
        *steps = watch_progress(app_.pid(), progress, bar);
    EXPECT_TRUE(gd::wait_gone(progress, gd::WAIT_LONG));
    // Read before waiting for the box, whose painting and polling would otherwise count towards
    // the dialog's time.
    const long ended = sim_time();
    const Box box = wait_box();
    expect_change_done(box, is_usb());
    if (box.window)
        close_box(box);
    return ended;
}

void PageTest::expect_read_fails(int button)
{
    ASSERT_TRUE(gd::click(item(button)));
    if (is_com()) {
        // Has to start right after the click, as the queue is on "FILE:" only while the read runs.
        EXPECT_TRUE(saw_file_port(3000));
    }
    const Box box = wait_box();
    expect_error(box, IDS_READ_FAILED);
    // Checked with the box still open: the port must be back by the time the error is shown, not
    // merely after it is answered.
    expect_queue_restored();
    close_box(box);
}

void PageTest::expect_read_unsupported(int button, int display)
{
    read_button(button, display);
    const Box box = wait_box();
    ASSERT_NE(box.window, nullptr);
    EXPECT_EQ(box.info.text, resource_string(IDS_READ_UNSUPPORTED));
    EXPECT_EQ(box.info.icon, gd::ICON_ERROR);
    EXPECT_NE(box.info.caption, resource_string(IDS_CAPTION));
    // The page rewrites its display only after the box returns, so waiting for the display first
    // would time out.
    close_box(box);
    wait_shown_again(display);
    EXPECT_EQ(shown(display), resource_string(IDS_PLACEHOLDER));
    EXPECT_TRUE(no_box_for(500));
}

// Polls that read 0, 20, 20, 60 give {20, 60}. Only neighbouring repeats are dropped, so a bar
// that moved back would show up as an extra entry.
std::vector<int> watch_progress(DWORD pid, HWND dialog, int bar)
{
    std::vector<int> seen;
    HWND control = GetDlgItem(dialog, bar);
    gd::wait_until([&] {
        DWORD_PTR position = 0;
        // The timeout keeps a busy or closing dialog from blocking the test; a failed poll adds
        // nothing.
        if (SendMessageTimeoutA(control, PBM_GETPOS, 0, 0, SMTO_NORMAL, 1000, &position)) {
            const int at = static_cast<int>(position);
            if (at != 0 && (seen.empty() || seen.back() != at))
                seen.push_back(at);
        }
        // A message box also ends the watch, because the closed dialog may linger on the screen.
        return !IsWindow(dialog) || !gd::is_visible(dialog) || gd::find_message_box(pid) != nullptr;
    }, gd::WAIT_LONG);
    return seen;
}

// With expected {10, 20, 30}, seen {10, 30} fits by skipping 20, unless must_see names 20; {30,
// 10} does not fit, as the search never goes back. An empty seen fits only when must_see is empty
// too.
bool steps_fit(const std::vector<int> &seen, const std::vector<int> &expected, const std::vector<int> &must_see)
{
    std::size_t next = 0;
    for (int step : seen) {
        while (next < expected.size() && expected[next] != step)
            ++next;
        if (next == expected.size())
            return false;
        // Uses up the matched entry, so a step seen twice needs two entries in expected.
        ++next;
    }
    for (int step : must_see) {
        if (std::find(seen.begin(), seen.end(), step) == seen.end())
            return false;
    }
    return true;
}

}  // namespace pagetest
