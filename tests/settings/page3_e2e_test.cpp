// The device name and the PIN code read and changed through page 3, against
// the simulated printer, on every kind of queue port.
#include <functional>

#include "resources/resource.h"
#include "tests/app/e2e_support.h"
#include "tests/settings/page_e2e.h"
#include "win32/queue_lock.h"

using namespace page_e2e;

namespace {

const char SET_PIN_STATE[] = "550D09";
const char STATE_WITHOUT[] = "550D0901";

std::string set_name(const std::string &name)
{
    return SET_NAME + text_reply_hex(name);
}

std::string set_pin_code(const std::string &pin)
{
    return SET_PIN_CODE + text_reply_hex(pin);
}

// What the USB side sends before each read-back: a whole read of its own.
std::string usb_read(const char *command)
{
    return std::string(STATUS) + MODE + command;
}

class Page3 : public PageTest {
protected:
    void start(const char *queue) { PageTest::start(queue, 2); }

    void send_name(const std::string &name)
    {
        ASSERT_TRUE(gd::set_text(item(IDC_P3_DEVNAME_EDIT), name));
        ASSERT_TRUE(gd::click(item(IDC_P3_DEVNAME_SEND)));
    }

    // Chooses "with PIN code", types pin and sends: "CONF" comes next.
    void send_with_pin(const std::string &pin)
    {
        ASSERT_TRUE(gd::click(item(IDC_P3_PIN_WITH)));
        ASSERT_TRUE(gd::wait_until([&] { return gd::is_enabled(item(IDC_P3_PIN_EDIT)) != 0; }, gd::WAIT_SHORT));
        ASSERT_TRUE(gd::set_text(item(IDC_P3_PIN_EDIT), pin));
        ASSERT_TRUE(gd::click(item(IDC_P3_PIN_SEND)));
    }
    HWND conf_for(const std::string &pin)
    {
        send_with_pin(pin);
        return wait_dialog_with(IDC_CONF_PIN);
    }

    void confirm(HWND conf, const std::string &pin)
    {
        ASSERT_TRUE(gd::set_text(gd::control(conf, IDC_CONF_PIN), pin));
        ASSERT_TRUE(gd::click(gd::control(conf, IDOK)));
    }

    void read_pin_state()
    {
        read_button(IDC_P3_PIN_READ, IDC_P3_PIN_SHOW);
        wait_shown_again(IDC_P3_PIN_SHOW);
    }

    // The PIN state display, its radio buttons and the PIN code field agree.
    void expect_pin_state_shown(int state)
    {
        EXPECT_EQ(shown(IDC_P3_PIN_SHOW), resource_string(state == 0 ? IDS_PIN_STATE_ON : IDS_PIN_STATE_OFF));
        expect_radio(state == 0);
    }
    void expect_radio(bool with)
    {
        EXPECT_EQ(gd::is_checked(item(IDC_P3_PIN_WITH)) != 0, with);
        EXPECT_EQ(gd::is_checked(item(IDC_P3_PIN_WITHOUT)) != 0, !with);
        EXPECT_EQ(gd::is_enabled(item(IDC_P3_PIN_EDIT)) != 0, with);
    }
};

// ---- every port kind that reaches the printer --------------------------------

class Page3Ports : public Page3, public ::testing::WithParamInterface<PortCase> {
protected:
    void SetUp() override
    {
        Page3::SetUp();
        start(GetParam().queue);
    }
    // The bytes of a change from its start to its commit, set being the set
    // commands with their read-backs in between (as the serial side sends
    // them), readback_of giving the USB side's read-back of a command.
    std::string change_trace(const std::vector<std::pair<std::string, const char *>> &steps) const
    {
        std::string trace = std::string(STATUS) + MODE;
        if (is_usb())
            trace += std::string(VERSION_QUERY) + GATE_QUERY;
        for (const auto &step : steps)
            trace += step.first + (is_usb() ? usb_read(step.second) : step.second);
        return trace + COMMIT;
    }
};

TEST_P(Page3Ports, NameChangeSendsTheNameWithoutTerminatorAndCommits)
{
    const std::string name = "Front Desk 1";  // 12 characters, spaces among them
    send_name(name);
    const long ended = follow_change(IDC_PROGRESS_DEVNAME);

    EXPECT_EQ(shown(IDC_P3_DEVNAME_SHOW), name);
    EXPECT_EQ(sim_get("devname"), name);
    EXPECT_EQ(sim_get_number("commits"), 1);
    expect_queue_restored();

    const std::vector<WireChunk> log = sim_log();
    EXPECT_EQ(set_name(name).size(), 2u * 16);
    EXPECT_EQ(sim_hex_to_printer(log), change_trace({{set_name(name), READ_NAME}}));
    const long set = sim_time_of(log, set_name(name));
    const long readback = sim_time_of(log, is_usb() ? STATUS : READ_NAME, is_usb() ? 1 : 0);
    const long commit = sim_time_of(log, COMMIT);
    const long wait = is_usb() ? USB_WAIT : SERIAL_WAIT;
    EXPECT_GE(readback - set, wait - EARLY);
    EXPECT_LE(readback - set, wait + LATE);
    if (!is_usb()) {
        EXPECT_GE(commit - readback, SERIAL_WAIT - EARLY);
    }
    EXPECT_GE(ended - commit, COMMIT_WAIT - EARLY);
    EXPECT_LE(ended - commit, COMMIT_WAIT + LATE);
}

// A read-back is compared whole: another letter case, or a name that goes
// on after the one sent (which a serial port's 12-character cut would have
// hidden), fails without a commit.
TEST_P(Page3Ports, NameReadBackThatDiffersInCaseOrLengthFailsWithoutCommit)
{
    for (const char *read_back : {"front desk 1", "Front Desk 12"}) {
        SCOPED_TRACE(read_back);
        ASSERT_TRUE(sim_log_clear());
        ASSERT_TRUE(sim_fault("readback devname " + text_reply_hex(read_back)));
        send_name("Front Desk 1");
        const Box box = wait_box();
        expect_unsaved_error(box, IDS_ERR_DEVNAME_DIFF);
        close_box(box);
        EXPECT_TRUE(shown_soon(IDC_P3_DEVNAME_SHOW, resource_string(IDS_PLACEHOLDER)))
            << shown(IDC_P3_DEVNAME_SHOW);
        EXPECT_TRUE(no_box_for(500));
        const std::vector<WireChunk> log = sim_log();
        EXPECT_EQ(sim_count(log, set_name("Front Desk 1")), 1);
        EXPECT_EQ(sim_count(log, COMMIT), 0);
        expect_queue_restored();
    }
}

// A name longer than the page allows, stored by other means, read when the
// window opens: a serial port shows its first 12 characters, the port
// library as much as the 32-byte receive buffer keeps. The reply is read to
// its end all the same, so that the reads after it on the opening read's
// one serial connection (PIN state, discoverability, address) each take
// their own reply.
TEST_P(Page3Ports, StoredNamesLongerThanTwelveReadAndTheLineStaysInStep)
{
    std::string stored;
    while (stored.size() < 255)
        stored += "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const struct {
        size_t length;
        int state;
        const char *address, *address_shown;
    } cases[] = {{32, 0, "0A 80 0C FF 12 C3", "0A:80:0C:FF:12:C3"},
                 {255, 1, "00 1B 2C 3D 4E 5F", "00:1B:2C:3D:4E:5F"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.length);
        const std::string name = stored.substr(0, c.length);
        ASSERT_TRUE(sim_set("devname", name));
        ASSERT_TRUE(sim_set("pinstate", c.state));
        ASSERT_TRUE(sim_set("shared", 3 * c.state + 1));
        ASSERT_TRUE(sim_set("address", c.address));
        start(GetParam().queue);
        EXPECT_EQ(shown(IDC_P3_DEVNAME_SHOW), name.substr(0, is_usb() ? 31 : 12));
        expect_pin_state_shown(c.state);
        show_page(3);
        EXPECT_EQ(shown(IDC_P4_FIND_SHOW), resource_string(c.state ? IDS_FIND_1 : IDS_FIND_0));
        EXPECT_EQ(shown(IDC_P4_ADDRESS_SHOW), c.address_shown);
    }
    EXPECT_TRUE(no_box_for(500));
    expect_queue_restored();
}

TEST_P(Page3Ports, WithoutPinCodeSendsStateOneAtOnce)
{
    ASSERT_TRUE(sim_set("pinstate", 0));
    expect_radio(false);
    ASSERT_TRUE(gd::set_text(item(IDC_P3_PIN_EDIT), "Ab12cd"));
    ASSERT_TRUE(gd::click(item(IDC_P3_PIN_SEND)));
    std::vector<int> steps;
    follow_change(IDC_PROGRESS_PINCODE, &steps);
    EXPECT_EQ(find_dialog_with(IDC_CONF_PIN), nullptr);

    if (is_usb()) {
        EXPECT_TRUE(steps_fit(steps, {30, 60, 80, 100}, {60, 80})) << ::testing::PrintToString(steps);
    } else {
        EXPECT_TRUE(steps_fit(steps, {10, 20, 30, 50, 80, 100}, {50, 80})) << ::testing::PrintToString(steps);
    }
    EXPECT_EQ(shown(IDC_P3_PIN_SHOW), resource_string(IDS_PIN_STATE_OFF));
    expect_radio(false);
    EXPECT_EQ(sim_get_number("pinstate"), 1);
    EXPECT_EQ(sim_get_number("commits"), 1);
    const std::vector<WireChunk> log = sim_log();
    EXPECT_EQ(sim_hex_to_printer(log), change_trace({{STATE_WITHOUT, READ_PIN_STATE}}));
    EXPECT_EQ(sim_count(log, SET_PIN_CODE), 0);
    expect_queue_restored();
}

TEST_P(Page3Ports, WithPinCodeAsksForItAgainThenSendsStateAndCodeUnderOneCommit)
{
    const std::string pin = "Ab12cd";
    HWND conf = conf_for(pin);
    ASSERT_NE(conf, nullptr);
    EXPECT_NE(GetWindowLongA(gd::control(conf, IDC_CONF_PIN), GWL_STYLE) & ES_PASSWORD, 0);
    EXPECT_TRUE(gd::wait_until([&] { return gd::focus_of(conf) == gd::control(conf, IDC_CONF_PIN); },
                               gd::WAIT_SHORT));
    e2e::expect_centred(conf, gd::window_rect(main_window()));
    EXPECT_TRUE(sim_log().empty()) << "sent before the confirmation";

    confirm(conf, pin);
    std::vector<int> steps;
    const long ended = follow_change(IDC_PROGRESS_PINCODE, &steps);

    if (is_usb()) {
        EXPECT_TRUE(steps_fit(steps, {30, 60, 70, 80, 100}, {60, 70, 80})) << ::testing::PrintToString(steps);
    } else {
        EXPECT_TRUE(steps_fit(steps, {10, 20, 30, 50, 70, 80, 100}, {50, 70, 80}))
            << ::testing::PrintToString(steps);
    }
    EXPECT_EQ(shown(IDC_P3_PIN_SHOW), resource_string(IDS_PIN_STATE_ON));
    expect_radio(true);
    EXPECT_EQ(sim_get_number("pinstate"), 0);
    EXPECT_EQ(sim_get("pincode"), pin);
    EXPECT_EQ(sim_get_number("commits"), 1);
    expect_queue_restored();

    const std::vector<WireChunk> log = sim_log();
    EXPECT_EQ(sim_hex_to_printer(log),
              change_trace({{STATE_WITH, READ_PIN_STATE}, {set_pin_code(pin), READ_PIN_CODE}}));
    const long state_set = sim_time_of(log, STATE_WITH);
    const long code_set = sim_time_of(log, set_pin_code(pin));
    const long commit = sim_time_of(log, COMMIT);
    const long wait = is_usb() ? USB_WAIT : SERIAL_WAIT;
    EXPECT_GE(sim_time_of(log, is_usb() ? STATUS : READ_PIN_STATE, is_usb() ? 1 : 0) - state_set, wait - EARLY);
    EXPECT_GE(sim_time_of(log, is_usb() ? STATUS : READ_PIN_CODE, is_usb() ? 2 : 0) - code_set, wait - EARLY);
    if (!is_usb()) {
        EXPECT_GE(commit - sim_time_of(log, READ_PIN_CODE), SERIAL_WAIT - EARLY);
    }
    EXPECT_GE(ended - commit, COMMIT_WAIT - EARLY);
}

// Any state byte but 0 reads as "without PIN code".
TEST_P(Page3Ports, PinStateReadMovesTheRadioButtons)
{
    for (const int stored : {0, 2, 0, 1}) {
        SCOPED_TRACE(stored);
        ASSERT_TRUE(sim_set("pinstate", stored));
        read_pin_state();
        expect_pin_state_shown(stored == 0 ? 0 : 1);
    }
    EXPECT_TRUE(no_box_for(500));
    EXPECT_EQ(sim_count(sim_log(), READ_PIN_STATE), 4);
    expect_queue_restored();
}

struct FailedRead {
    const char *item;
    int button;
    int display;
};

// Each read button on a printer that leaves its question unanswered; a plain
// COM queue points at "FILE:" for the read and has its port back after it.
TEST_P(Page3Ports, FailedReadsShowTheirMessageAndThePlaceholder)
{
    ASSERT_TRUE(sim_set("pinstate", 0));
    read_pin_state();
    const FailedRead reads[] = {
        {"devname", IDC_P3_DEVNAME_READ, IDC_P3_DEVNAME_SHOW},
        {"pinstate", IDC_P3_PIN_READ, IDC_P3_PIN_SHOW},
    };
    for (const FailedRead &read : reads) {
        SCOPED_TRACE(read.item);
        ASSERT_TRUE(sim_fault(std::string("noreply ") + read.item));
        expect_read_fails(read.button);
        EXPECT_TRUE(shown_soon(read.display, resource_string(IDS_PLACEHOLDER))) << shown(read.display);
        ASSERT_TRUE(sim_fault(std::string("noreply ") + read.item + " off"));
    }
    // A failed read leaves the PIN state's buttons alone.
    expect_radio(true);
}

// While another run holds the printer, a send (its progress dialog takes
// the port switch), a read and the factory reset each say so and send
// nothing: a change leaves what the page shows, the PIN code field is
// emptied all the same, and the queue keeps its port.
TEST_P(Page3Ports, PrinterHeldByAnotherRunIsSaidAndNothingSent)
{
    const std::string name = shown(IDC_P3_DEVNAME_SHOW);
    const std::string state = shown(IDC_P3_PIN_SHOW);
    const std::string none = resource_string(IDS_PLACEHOLDER);
    ASSERT_EQ(take_queue_lock(GetParam().queue, 0), 1);
    ASSERT_TRUE(sim_log_clear());
    const struct {
        const char *what;
        std::function<void()> act;
        int display;
        std::string after;
    } cases[] = {
        {"name sent", [&] { send_name("Front Desk 2"); }, IDC_P3_DEVNAME_SHOW, name},
        {"PIN code sent",
         [&] {
             HWND conf = conf_for("Ab12cd");
             ASSERT_NE(conf, nullptr);
             confirm(conf, "Ab12cd");
         },
         IDC_P3_PIN_SHOW, state},
        {"name read", [&] { ASSERT_TRUE(gd::click(item(IDC_P3_DEVNAME_READ))); }, IDC_P3_DEVNAME_SHOW, none},
        {"factory reset",
         [&] {
             ASSERT_TRUE(PostMessageA(main_window(), WM_COMMAND, IDM_FACTORY_RESET, 0));
             const Box question = wait_box();
             ASSERT_NE(question.window, nullptr);
             ASSERT_EQ(question.info.text, resource_string(IDS_RESET_ASK));
             ASSERT_TRUE(gd::answer_message_box(question.window, IDYES));
             ASSERT_TRUE(gd::wait_gone(question.window, gd::WAIT_SHORT));
         },
         IDC_P3_PIN_SHOW, state},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(c.act());
        const Box busy = wait_box();
        ASSERT_NO_FATAL_FAILURE(expect_error(busy, IDS_PRINTER_BUSY));
        close_box(busy);
        EXPECT_TRUE(no_box_for(1500));
        EXPECT_TRUE(shown_soon(c.display, c.after)) << shown(c.display);
        EXPECT_EQ(shown(IDC_P3_PIN_EDIT), "");
        EXPECT_TRUE(sim_log().empty()) << sim_hex_to_printer(sim_log());
    }
    release_queue_lock();
    expect_queue_restored();
}

INSTANTIATE_TEST_SUITE_P(Queue, Page3Ports, ::testing::ValuesIn(PORTS), port_case_name);

// ---- what the page refuses ----------------------------------------------------

class Page3Usb : public Page3 {
protected:
    void SetUp() override
    {
        Page3::SetUp();
        start(QUEUE_USB);
    }
    void expect_refused(UINT id)
    {
        const Box box = wait_box();
        ASSERT_NE(box.window, nullptr);
        EXPECT_EQ(box.info.text, resource_string(id));
        EXPECT_EQ(box.info.icon, gd::ICON_ERROR);
        EXPECT_NE(box.info.caption, resource_string(IDS_CAPTION));
        close_box(box);
        EXPECT_EQ(find_dialog_with(IDC_PROGRESS_DEVNAME), nullptr);
        EXPECT_EQ(find_dialog_with(IDC_PROGRESS_PINCODE), nullptr);
        EXPECT_EQ(find_dialog_with(IDC_CONF_PIN), nullptr);
    }
};

struct RefusedText {
    const char *text;
    UINT message;
};

TEST_F(Page3Usb, NamesOutsideTheRulesAreRefusedBeforeAnythingIsSent)
{
    const RefusedText names[] = {
        {"ABCDEFGHIJKLM", IDS_DEVNAME_BAD_LENGTH},
        {"", IDS_DEVNAME_BAD_LENGTH},
        {"Caf\xE9", IDS_DEVNAME_BAD_CHAR},
        {"Tab\there", IDS_DEVNAME_BAD_CHAR},
    };
    for (const RefusedText &name : names) {
        SCOPED_TRACE(name.text);
        send_name(name.text);
        expect_refused(name.message);
    }
    EXPECT_TRUE(sim_log().empty());
    EXPECT_EQ(sim_get("devname"), "VX318-0A1B");
}

TEST_F(Page3Usb, PinCodesOutsideTheRulesAreRefusedBeforeTheConfirmation)
{
    const RefusedText pins[] = {
        {"123", IDS_PIN_BAD_LENGTH},
        {"123456789", IDS_PIN_BAD_LENGTH},
        {"12-456", IDS_PIN_BAD_CHAR},
    };
    for (const RefusedText &pin : pins) {
        SCOPED_TRACE(pin.text);
        send_with_pin(pin.text);
        expect_refused(pin.message);
    }
    EXPECT_TRUE(sim_log().empty());
}

TEST_F(Page3Usb, ConfirmationInAnotherLetterCaseSendsNothing)
{
    HWND conf = conf_for("Ab12cd");
    ASSERT_NE(conf, nullptr);
    confirm(conf, "ab12CD");
    const Box box = wait_box();
    ASSERT_NE(box.window, nullptr);
    EXPECT_EQ(GetWindow(box.window, GW_OWNER), conf);
    EXPECT_EQ(box.info.text, resource_string(IDS_PIN_MISMATCH));
    EXPECT_EQ(box.info.icon, gd::ICON_ERROR);
    close_box(box);
    EXPECT_TRUE(gd::wait_gone(conf, gd::WAIT_LONG));
    EXPECT_TRUE(no_box_for(1000));
    EXPECT_EQ(find_dialog_with(IDC_PROGRESS_PINCODE), nullptr);
    EXPECT_TRUE(sim_log().empty());
    EXPECT_EQ(sim_get_number("pinstate"), 1);
}

TEST_F(Page3Usb, ConfirmationIgnoresEscapeAndItsCloseBoxEndsIt)
{
    HWND conf = conf_for("Ab12cd");
    ASSERT_NE(conf, nullptr);
    gd::press_escape(conf);
    Sleep(500);
    EXPECT_TRUE(gd::is_visible(conf)) << "Escape ended the confirmation";
    PostMessageA(conf, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(gd::wait_gone(conf, gd::WAIT_LONG));
    EXPECT_TRUE(no_box_for(1000));
    EXPECT_EQ(find_dialog_with(IDC_PROGRESS_PINCODE), nullptr);
    EXPECT_TRUE(sim_log().empty());
}

// Only the first bytes of a PIN code read back are compared, as many as
// were sent: a reply that goes on passes, even one too long for the receive
// buffer; a shorter one fails.
// A PIN code read back is compared on its whole length: one that begins
// with the code sent and goes on is another code, and is not committed.
TEST_F(Page3Usb, PinCodeReadBackIsComparedOnItsWholeLength)
{
    const std::string pin = "Ab12cd";
    std::string longer = pin;
    while (longer.size() < 200)
        longer += "x";
    for (const std::string &read_back : {pin + "x", longer, std::string("Ab12c")}) {
        SCOPED_TRACE(read_back.size());
        ASSERT_TRUE(sim_fault("readback pincode " + text_reply_hex(read_back)));
        HWND conf = conf_for(pin);
        ASSERT_NE(conf, nullptr);
        confirm(conf, pin);
        const Box box = wait_box();
        expect_unsaved_error(box, IDS_ERR_PINCODE_DIFF);
        close_box(box);
        EXPECT_TRUE(shown_soon(IDC_P3_PIN_SHOW, resource_string(IDS_PLACEHOLDER)));
        EXPECT_EQ(sim_get_number("commits"), 0);
    }
    // The whole reply was taken: the next read finds its own.
    read_pin_state();
    expect_pin_state_shown(0);
    ASSERT_TRUE(sim_fault("readback pincode off"));
    HWND conf = conf_for(pin);
    ASSERT_NE(conf, nullptr);
    confirm(conf, pin);
    follow_change(IDC_PROGRESS_PINCODE);
    EXPECT_EQ(sim_get_number("commits"), 1);
}

// A name reply that announces 10 bytes and brings 4 is a failed read: the
// message and the placeholder, never the bytes that did not come.
TEST_F(Page3Usb, NameReplyShorterThanItsLengthIsAFailedRead)
{
    ASSERT_TRUE(sim_fault("readback devname 0A41424344"));
    ASSERT_TRUE(gd::set_text(item(IDC_P3_DEVNAME_SHOW), "-"));
    expect_read_fails(IDC_P3_DEVNAME_READ);
    wait_shown_again(IDC_P3_DEVNAME_SHOW);
    EXPECT_EQ(shown(IDC_P3_DEVNAME_SHOW), resource_string(IDS_PLACEHOLDER));

    ASSERT_TRUE(sim_fault("readback devname off"));
    read(IDC_P3_DEVNAME_READ, IDC_P3_DEVNAME_SHOW);
    EXPECT_EQ(shown(IDC_P3_DEVNAME_SHOW), "VX318-0A1B");
    EXPECT_TRUE(no_box_for(500));
}

// The pictures of the README: the page with values read from the printer,
// and the confirmation with a PIN code typed into it.
TEST_F(Page3Usb, ShowsTheValuesReadFromThePrinter)
{
    ASSERT_TRUE(sim_set("devname", "Front Desk 1"));
    ASSERT_TRUE(sim_set("pinstate", 0));
    read_button(IDC_P3_DEVNAME_READ, IDC_P3_DEVNAME_SHOW);
    wait_shown_again(IDC_P3_DEVNAME_SHOW);
    EXPECT_EQ(shown(IDC_P3_DEVNAME_SHOW), "Front Desk 1");
    read_pin_state();
    expect_pin_state_shown(0);
    ASSERT_TRUE(gd::set_text(item(IDC_P3_DEVNAME_EDIT), "Front Desk 2"));
    EXPECT_TRUE(gd::screenshot(main_window(), "page3"));

    ASSERT_TRUE(gd::set_text(item(IDC_P3_PIN_EDIT), "Ab12cd"));
    ASSERT_TRUE(gd::click(item(IDC_P3_PIN_SEND)));
    HWND conf = wait_dialog_with(IDC_CONF_PIN);
    ASSERT_NE(conf, nullptr);
    ASSERT_TRUE(gd::set_text(gd::control(conf, IDC_CONF_PIN), "Ab12cd"));
    EXPECT_TRUE(gd::screenshot(conf, "conf"));
    PostMessageA(conf, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(gd::wait_gone(conf, gd::WAIT_LONG));
    EXPECT_EQ(sim_count(sim_log(), SET_PIN_STATE), 0);
}

// ---- a port the program cannot reach -------------------------------------------

class Page3Lpt : public Page3 {
protected:
    void SetUp() override
    {
        Page3::SetUp();
        start(QUEUE_LPT);
    }
};

// The change dialogs of every page start no worker, so only a command ends
// them; as nothing was sent, no box may say the setting was changed.
TEST_F(Page3Lpt, ChangeDialogsEndOnlyOnACommandWithoutSayingDone)
{
    struct Closing {
        const char *what;
        int page;
        int send;
        int bar;
        int display;
        bool escape;
        int choice;  // nothing read, so a PIN state is chosen first
        int combo;   // or a list item
        int index;
    } closings[] = {
        {"auto sleep off, Escape", 1, IDC_P2_SLEEPOFF_SEND, IDC_PROGRESS_AUTOSLEEP_OFF, IDC_P2_SLEEPOFF_SHOW, true, 0,
         IDC_P2_SLEEPOFF_COMBO, 4},
        {"auto sleep off, close", 1, IDC_P2_SLEEPOFF_SEND, IDC_PROGRESS_AUTOSLEEP_OFF, IDC_P2_SLEEPOFF_SHOW, false, 0,
         IDC_P2_SLEEPOFF_COMBO, 4},
        {"name", 2, IDC_P3_DEVNAME_SEND, IDC_PROGRESS_DEVNAME, IDC_P3_DEVNAME_SHOW, true, 0, 0, 0},
        {"PIN state", 2, IDC_P3_PIN_SEND, IDC_PROGRESS_PINCODE, IDC_P3_PIN_SHOW, false, IDC_P3_PIN_WITHOUT, 0, 0},
        {"discoverability", 3, IDC_P4_FIND_SEND, IDC_PROGRESS_DEVICEFIND, IDC_P4_FIND_SHOW, false, 0,
         IDC_P4_FIND_COMBO, 1},
    };
    ASSERT_TRUE(gd::set_text(item(IDC_P3_DEVNAME_EDIT), "Front Desk 1"));
    for (const Closing &closing : closings) {
        SCOPED_TRACE(closing.what);
        show_page(closing.page);
        if (closing.choice) {
            ASSERT_TRUE(gd::click(item(closing.choice)));
            ASSERT_TRUE(gd::wait_until([&] { return gd::is_checked(item(closing.choice)) != 0; }, gd::WAIT_LONG));
        }
        if (closing.combo) {
            ASSERT_TRUE(gd::choose_combo_item(item(closing.combo), closing.index));
        }
        ASSERT_TRUE(gd::click(item(closing.send)));
        HWND progress = wait_dialog_with(closing.bar);
        ASSERT_NE(progress, nullptr);
        Sleep(1000);
        EXPECT_TRUE(gd::is_visible(progress));
        if (closing.escape)
            gd::press_escape(progress);
        else
            PostMessageA(progress, WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_TRUE(gd::wait_gone(progress, gd::WAIT_LONG));
        EXPECT_TRUE(no_box_for(2500));
        EXPECT_EQ(shown(closing.display), resource_string(IDS_PLACEHOLDER));
        // The program that is still running has let go of the queue.
        EXPECT_EQ(take_queue_lock(QUEUE_LPT, 0), 1);
        release_queue_lock();
    }
    EXPECT_TRUE(sim_log().empty());
    EXPECT_EQ(sim_get_number("autosleep_off"), 6);
}

}  // namespace

// ---- the PIN code kept from sight, and the state nobody chose -----------------

class Page3Pin : public Page3 {
protected:
    std::string pin_field() const { return gd::text(item(IDC_P3_PIN_EDIT)); }

    void close_box_saying(UINT id)
    {
        const Box box = wait_box();
        ASSERT_NE(box.window, nullptr);
        EXPECT_EQ(box.info.text, resource_string(id));
        close_box(box);
    }
};

// The field hides what is typed, and whatever ends a send (a refusal, a
// confirmation that differs or is closed, a change done, a send without
// PIN code) leaves it empty.
TEST_F(Page3Pin, PinCodeFieldIsHiddenAndEmptiedAfterEverySend)
{
    start(QUEUE_USB);
    EXPECT_NE(GetWindowLongA(item(IDC_P3_PIN_EDIT), GWL_STYLE) & ES_PASSWORD, 0);
    EXPECT_NE(SendMessageA(item(IDC_P3_PIN_EDIT), EM_GETPASSWORDCHAR, 0, 0), 0);

    struct Case {
        const char *how;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"refused", [this] {
             send_with_pin("123");
             close_box_saying(IDS_PIN_BAD_LENGTH);
         }},
        {"confirmation differs", [this] {
             HWND conf = conf_for("Ab12cd");
             ASSERT_NE(conf, nullptr);
             confirm(conf, "Ab12cD");
             close_box_saying(IDS_PIN_MISMATCH);
         }},
        {"confirmation closed", [this] {
             HWND conf = conf_for("Ab12cd");
             ASSERT_NE(conf, nullptr);
             PostMessageA(conf, WM_SYSCOMMAND, SC_CLOSE, 0);
             ASSERT_TRUE(gd::wait_gone(conf, gd::WAIT_LONG));
         }},
        {"sent", [this] {
             HWND conf = conf_for("Ab12cd");
             ASSERT_NE(conf, nullptr);
             confirm(conf, "Ab12cd");
             follow_change(IDC_PROGRESS_PINCODE);
             EXPECT_EQ(sim_get("pincode"), "Ab12cd");
         }},
        {"sent without PIN code", [this] {
             ASSERT_TRUE(gd::set_text(item(IDC_P3_PIN_EDIT), "Zz9876"));
             ASSERT_TRUE(gd::click(item(IDC_P3_PIN_WITHOUT)));
             ASSERT_TRUE(gd::wait_until([this] { return !gd::is_enabled(item(IDC_P3_PIN_EDIT)); },
                                        gd::WAIT_SHORT));
             ASSERT_TRUE(gd::click(item(IDC_P3_PIN_SEND)));
             follow_change(IDC_PROGRESS_PINCODE);
             EXPECT_EQ(sim_get_number("pinstate"), 1);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        c.act();
        EXPECT_TRUE(gd::wait_until([&] { return pin_field().empty(); }, gd::WAIT_SHORT))
            << "the field still holds " << pin_field().size() << " characters";
        EXPECT_EQ(find_dialog_with(IDC_CONF_PIN), nullptr);
    }
}

// A PIN state that could not be read at opening chooses neither button, and
// Send then asks for a choice and sends nothing; once chosen, it sends.
TEST_F(Page3Pin, UnreadStateChoosesNeitherAndSendAsksFirst)
{
    ASSERT_TRUE(sim_set("pinstate", 0));
    ASSERT_TRUE(sim_fault("noreply pinstate"));
    start(QUEUE_USB);
    ASSERT_TRUE(sim_clear_faults());
    EXPECT_EQ(shown(IDC_P3_PIN_SHOW), resource_string(IDS_PLACEHOLDER));
    EXPECT_FALSE(gd::is_checked(item(IDC_P3_PIN_WITHOUT)));
    EXPECT_FALSE(gd::is_checked(item(IDC_P3_PIN_WITH)));
    EXPECT_FALSE(gd::is_enabled(item(IDC_P3_PIN_EDIT)));

    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(gd::click(item(IDC_P3_PIN_SEND)));
        const Box box = wait_box();
        ASSERT_NE(box.window, nullptr) << "Send did not ask for a choice";
        EXPECT_EQ(box.info.text, resource_string(IDS_PIN_CHOOSE));
        close_box(box);
        EXPECT_EQ(find_dialog_with(IDC_PROGRESS_PINCODE), nullptr);
        EXPECT_EQ(find_dialog_with(IDC_CONF_PIN), nullptr);
    }
    EXPECT_TRUE(sim_log().empty());
    EXPECT_EQ(sim_get_number("pinstate"), 0);

    ASSERT_TRUE(gd::click(item(IDC_P3_PIN_WITHOUT)));
    ASSERT_TRUE(gd::wait_until([&] { return gd::is_checked(item(IDC_P3_PIN_WITHOUT)) != 0; }, gd::WAIT_LONG));
    ASSERT_TRUE(gd::click(item(IDC_P3_PIN_SEND)));
    follow_change(IDC_PROGRESS_PINCODE);
    EXPECT_EQ(sim_get_number("pinstate"), 1);
    EXPECT_EQ(shown(IDC_P3_PIN_SHOW), resource_string(IDS_PIN_STATE_OFF));
}

// With the PIN state unread, neither button chosen, Tab from the Read
// button still reaches the buttons, at the first of them, so that the
// choice Send asks for can be made from the keyboard.
TEST_F(Page3Pin, TabReachesTheUnchosenPinStateButtons)
{
    ASSERT_TRUE(sim_fault("noreply pinstate"));
    start(QUEUE_USB);
    ASSERT_TRUE(sim_clear_faults());
    ASSERT_FALSE(gd::is_checked(item(IDC_P3_PIN_WITHOUT)));
    ASSERT_FALSE(gd::is_checked(item(IDC_P3_PIN_WITH)));
    const HWND main = main_window();
    ASSERT_TRUE(gd::focus_control(item(IDC_P3_PIN_READ)));
    ASSERT_TRUE(gd::type_keys(main, {}, VK_TAB));
    EXPECT_TRUE(gd::wait_until([&] { return gd::focus_of(main) == item(IDC_P3_PIN_WITHOUT); }, gd::WAIT_SHORT))
        << "Tab went to " << gd::focus_of(main);
}
