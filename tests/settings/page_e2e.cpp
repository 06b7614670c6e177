#include "tests/settings/page_e2e.h"

#include <commctrl.h>
#include <winspool.h>

#include <algorithm>
#include <vector>

#include "resources/resource.h"
#include "tests/app/e2e_support.h"

namespace page_e2e {

const char QUEUE_USB[] = "VX-318 USB";
const char QUEUE_ALIAS[] = "VX-318 TGCOM";
const char QUEUE_COM[] = "VX-318 COM";
const char QUEUE_LPT[] = "VX-318 LPT";
const char COM_QUEUE_PORT[] = "COM6:";

// Command bytes as hex without separators, so a test can join several into one string and compare
// it with the whole trace sent to the printer.
const char STATUS[] = "1B6953";
const char MODE[] = "1B696101";
const char VERSION_QUERY[] = "550E01";
const char GATE_QUERY[] = "550E00";
const char COMMIT[] = "550D03";
const char SET_NAME[] = "550D00";
const char READ_NAME[] = "550D80";
const char SET_PIN_CODE[] = "550D01";
const char READ_PIN_CODE[] = "550D81";
const char READ_PIN_STATE[] = "550D89";
const char STATE_WITH[] = "550D0900";
const char READ_SLEEP_OFF[] = "550D87";

// The name becomes part of the test name, where GoogleTest wants it unique and made of letters,
// digits or underscores.
const PortCase PORTS[3] = {
    {"Usb", QUEUE_USB, true},
    {"AliasCom", QUEUE_ALIAS, false},
    {"Com", QUEUE_COM, false},
};

// The entries are filled by position, so their order has to follow the struct. The flag after the
// input control is true for an edit field and false for a list, and enter() chooses by it.
const Setting POWEROFF = {"PowerOff", 0, IDC_P1_POWEROFF_READ, IDC_P1_POWEROFF_SEND,
                          IDC_P1_POWEROFF_SHOW, IDC_P1_POWEROFF_EDIT, true, IDC_PROGRESS_POWEROFF,
                          "poweroff", "550B040D", "550B030D", IDS_ERR_POWEROFF_DIFF,
                          SERIAL_WAIT, -1, 500, false, false, IDS_CHANGE_DONE};
const Setting CMDSYS = {"CmdSys", 0, IDC_P1_CMDSYS_READ, IDC_P1_CMDSYS_SEND,
                        IDC_P1_CMDSYS_SHOW, IDC_P1_CMDSYS_COMBO, false, IDC_PROGRESS_CMDSYS,
                        "cmdsys", "550B040B", "550B030B", IDS_ERR_CMDSYS_DIFF,
                        0, -1, 500, false, false, IDS_CHANGE_DONE};
const Setting AUTOSLEEP = {"AutoSleep", 1, IDC_P2_AUTOSLEEP_READ, IDC_P2_AUTOSLEEP_SEND,
                           IDC_P2_AUTOSLEEP_SHOW, IDC_P2_AUTOSLEEP_EDIT, true, IDC_PROGRESS_AUTOSLEEP,
                           "autosleep", "550D86", "550D06", IDS_ERR_AUTOSLEEP_DIFF,
                           SERIAL_WAIT, 0, COMMIT_WAIT, true, false, IDS_CHANGE_DONE_SERIAL};
// This setting lives in the same simulated value, with the same commands, as the flag on page 4. A
// change to one rewrites the byte that holds both: there, a stored 5 becomes 2 when flag 0 is
// sent.
const Setting POWERSAVE = {"PowerSave", 1, IDC_P2_POWERSAVE_READ, IDC_P2_POWERSAVE_SEND,
                           IDC_P2_POWERSAVE_SHOW, IDC_P2_POWERSAVE_COMBO, false, IDC_PROGRESS_POWERSAVE,
                           "shared", "550D88", "550D08", IDS_ERR_POWERSAVE_DIFF,
                           SERIAL_WAIT, SERIAL_WAIT, COMMIT_WAIT, true, true, IDS_CHANGE_DONE_SERIAL};

const Setting *const SETTINGS[4] = {&POWEROFF, &CMDSYS, &AUTOSLEEP, &POWERSAVE};

namespace {

// A control that only that page carries.
const int PAGE_MARKERS[4] = {IDC_P1_POWEROFF_READ, IDC_P2_SLEEPOFF_COMBO, IDC_P3_PIN_WITH,
                             IDC_P4_ADDRESS_READ};

} // namespace

std::string port_case_name(const ::testing::TestParamInfo<PortCase> &info)
{
    return info.param.name;
}

std::string resource_string(UINT id)
{
    return e2e::resource_string(id);
}

// Tells whether text is the resource string with some decimal number in place of its first %lu;
// without a %lu the two must be equal. With the format "Error %lu." the text "Error 12." passes,
// and "Error ." does not.
bool filled_from(const std::string &text, UINT id)
{
    const std::string format = resource_string(id);
    const std::string::size_type mark = format.find("%lu");
    if (mark == std::string::npos)
        return text == format;
    const std::string head = format.substr(0, mark);
    const std::string tail = format.substr(mark + 3);
    // At least one character must be left for the number. This also keeps the length subtraction
    // below from wrapping round when the text is shorter than head and tail together.
    if (text.size() <= head.size() + tail.size())
        return false;
    const std::string number = text.substr(head.size(), text.size() - head.size() - tail.size());
    return text.compare(0, head.size(), head) == 0
           && text.compare(text.size() - tail.size(), tail.size(), tail) == 0
           && number.find_first_not_of("0123456789") == std::string::npos;
}

std::string formatted(UINT id, DWORD code)
{
    char text[520] = "";
    wsprintfA(text, resource_string(id).c_str(), code);
    return text;
}

std::string queue_port(const char *queue)
{
    std::wstring name = gd::wide_of_utf8(queue);
    HANDLE printer = nullptr;
    if (!OpenPrinterW(&name[0], &printer, nullptr))
        return "(cannot open)";
    DWORD needed = 0;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed + 1);
    std::string port = "(cannot read)";
    if (GetPrinterW(printer, 2, buffer.data(), needed, &needed)) {
        char text[1024] = "";
        WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<PRINTER_INFO_2W *>(buffer.data())->pPortName, -1, text,
                            sizeof text, nullptr, nullptr);
        port = text;
    }
    ClosePrinter(printer);
    return port;
}

std::string hex_of(const std::string &text)
{
    return sim_hex(std::vector<unsigned char>(text.begin(), text.end()));
}

// One length byte and then the text, so "abc" gives the bytes 3, 'a', 'b', 'c'. The length is cut
// to a byte, which limits the text to 255 characters.
std::string text_reply_hex(const std::string &text)
{
    return sim_hex({static_cast<unsigned char>(text.size())}) + hex_of(text);
}

void PageTest::SetUp()
{
    ASSERT_TRUE(sim_reset());
}

void PageTest::start(const char *queue, int page, const std::string &exe)
{
    queue_ = queue;
    main_ = nullptr;
    std::fill(std::begin(pages_), std::end(pages_), nullptr);
    ASSERT_TRUE(app_.start(exe, queue));
    ASSERT_TRUE(gd::wait_until([&] {
        for (HWND top : gd::windows_of(app_.pid())) {
            if (e2e::is_main_window(top))
                main_ = top;
        }
        if (start_watch_)
            start_watch_();
        return main_ && e2e::main_window_filled(main_) && find_page(0);
    }, gd::WAIT_LONG, start_poll_ms_)) << "no main window with its first page";
    show_page(page);
    if (!keep_opening_log_) {
        ASSERT_TRUE(sim_log_clear());
    }
}

// A page is made when first shown.
HWND PageTest::find_page(int page)
{
    for (HWND child = GetWindow(main_, GW_CHILD); child && !pages_[page]; child = GetWindow(child, GW_HWNDNEXT)) {
        if (gd::class_name(child) == "#32770" && gd::control(child, PAGE_MARKERS[page]))
            pages_[page] = child;
    }
    return pages_[page];
}

void PageTest::show_page(int page)
{
    ASSERT_TRUE(gd::choose_tab(gd::control(main_, IDC_MAIN_TAB), page));
    ASSERT_TRUE(gd::wait_until([&] { return find_page(page) && gd::is_visible(pages_[page]) != 0; },
                               gd::WAIT_SHORT));
    shown_ = page;
}

// The "-" goes in before the click; written afterwards, it could overwrite a quick answer. It lets
// a read that gives the same text as before still be noticed.
void PageTest::read_button(int button, int display)
{
    ASSERT_TRUE(gd::set_text(item(display), "-"));
    ASSERT_TRUE(gd::click(item(button)));
}

// Any text other than "-" ends the wait, the placeholder of a failed read included, so the caller
// still has to check the value.
void PageTest::wait_shown_again(int display)
{
    ASSERT_TRUE(gd::wait_until([&] { return shown(display) != "-"; }, gd::WAIT_LONG));
}

void PageTest::read(int button, int display)
{
    read_button(button, display);
    wait_shown_again(display);
}

// Unlike wait_shown_again(), this waits past other texts until the expected one appears.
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

// On a timeout the window stays null and nothing is reported here; the expect functions make that
// a failure. A box whose icon is never recognised is still returned.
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

// A passing call takes the full time given, while a box ends the wait at once.
bool PageTest::no_box_for(DWORD ms)
{
    return !gd::wait_until([&] { return gd::find_message_box(app_.pid()) != nullptr; }, ms);
}

// Waiting for the window to go keeps the next wait_box() from finding this same box.
void PageTest::close_box(const Box &box)
{
    ASSERT_TRUE(gd::answer_message_box(box.window, IDOK));
    ASSERT_TRUE(gd::wait_gone(box.window, gd::WAIT_SHORT));
}

void PageTest::expect_error(const Box &box, UINT id)
{
    ASSERT_NE(box.window, nullptr) << "no message box";
    EXPECT_TRUE(filled_from(box.info.text, id)) << box.info.text;
    EXPECT_EQ(box.info.icon, gd::ICON_ERROR);
    EXPECT_NE(box.info.caption, resource_string(IDS_CAPTION));
}

void PageTest::expect_unsaved_error(const Box &box, UINT id)
{
    ASSERT_NE(box.window, nullptr) << "no message box";
    const std::string warning = "\n\n" + resource_string(IDS_CHANGE_UNSAVED);
    const std::string &text = box.info.text;
    ASSERT_GT(text.size(), warning.size()) << text;
    EXPECT_EQ(text.substr(text.size() - warning.size()), warning) << text;
    EXPECT_TRUE(filled_from(text.substr(0, text.size() - warning.size()), id)) << text;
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

// Does nothing for the other queues, so tests that run on every port can call it. The port is
// looked at once, without waiting.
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

// Returns the simulator time at which the progress dialog closed, or -1 if none appeared. It uses
// EXPECT because a GoogleTest ASSERT needs a function returning void.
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
    // Taken before wait_box(), whose wait for the icon would otherwise be counted in the rest
    // after the commit that tests measure.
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
    // The port points at "FILE:" only during the read, so it is watched for straight after the
    // click. It must be back while the error box is still open.
    if (is_com()) {
        EXPECT_TRUE(saw_file_port(3000));
    }
    const Box box = wait_box();
    expect_error(box, IDS_READ_FAILED);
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
    close_box(box);
    wait_shown_again(display);
    EXPECT_EQ(shown(display), resource_string(IDS_PLACEHOLDER));
    EXPECT_TRUE(no_box_for(500));
}

void Pages::enter(const Setting &s, const Entry &entry)
{
    if (s.typed) {
        ASSERT_TRUE(gd::set_text(item(s.input), entry.text));
    } else {
        ASSERT_TRUE(gd::choose_combo_item(item(s.input), entry.index));
    }
}

void Pages::send(const Setting &s, const Entry &entry)
{
    enter(s, entry);
    ASSERT_TRUE(gd::click(item(s.send)));
}

// A single look without waiting. Windows with the main tab are passed over, so only a separate
// dialog counts.
HWND Pages::open_progress() const
{
    for (const Setting *s : SETTINGS) {
        for (HWND top : gd::windows_of(app_.pid())) {
            if (GetDlgItem(top, s->progress) && !gd::control(top, IDC_MAIN_TAB))
                return top;
        }
    }
    return nullptr;
}

// Collects the bar's positions without zeros and repeats: polls of 0, 20, 20, 50 give 20, 50.
// Steps shorter than a poll can be missed. It ends when the dialog closes or hides, or a message
// box opens.
std::vector<int> watch_progress(DWORD pid, HWND dialog, int bar)
{
    std::vector<int> seen;
    HWND control = GetDlgItem(dialog, bar);
    gd::wait_until([&] {
        DWORD_PTR position = 0;
        // The timeout keeps a busy program from blocking the test; that poll then records nothing.
        if (SendMessageTimeoutA(control, PBM_GETPOS, 0, 0, SMTO_NORMAL, 1000, &position)) {
            const int at = static_cast<int>(position);
            if (at != 0 && (seen.empty() || seen.back() != at))
                seen.push_back(at);
        }
        return !IsWindow(dialog) || !gd::is_visible(dialog) || gd::find_message_box(pid) != nullptr;
    }, gd::WAIT_LONG);
    return seen;
}

// The seen steps must occur in expected in the same order, but gaps are allowed because polling
// can miss some. With 10, 20, 30 expected, 10, 30 fits and 30, 10 does not; if 20 must be seen,
// 10, 30 fails too.
bool steps_fit(const std::vector<int> &seen, const std::vector<int> &expected, const std::vector<int> &must_see)
{
    std::size_t next = 0;
    for (int step : seen) {
        while (next < expected.size() && expected[next] != step)
            ++next;
        if (next == expected.size())
            return false;
        // Each expected entry matches once, so a step seen twice has to be listed twice.
        ++next;
    }
    for (int step : must_see) {
        if (std::find(seen.begin(), seen.end(), step) == seen.end())
            return false;
    }
    return true;
}

} // namespace page_e2e
