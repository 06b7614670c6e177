// The AUTOSLEEP_OFF setting read and changed through the program's windows,
// against the simulated printer, on every kind of queue port.
#include "resources/resource.h"
#include "tests/app/e2e_support.h"
#include "tests/settings/page_e2e.h"

#include <winspool.h>

using namespace page_e2e;

namespace {

const char READ_AUTOSLEEP[] = "550D86";
const char SET_AUTOSLEEP[] = "550D06";
const char SET_18[] = "550D0712";
const char SET_ANY[] = "550D07";

class SleepOff : public PageTest {
protected:
    // Starts the program (the build's, unless exe names another) on a queue
    // and shows page 2.
    void start(const char *queue, const std::string &exe = gd::app_exe()) { PageTest::start(queue, 1, exe); }

    std::string shown() { return PageTest::shown(IDC_P2_SLEEPOFF_SHOW); }
    int selection() { return gd::combo_selection(item(IDC_P2_SLEEPOFF_COMBO)); }

    void read_button() { PageTest::read_button(IDC_P2_SLEEPOFF_READ, IDC_P2_SLEEPOFF_SHOW); }
    void wait_shown_again() { PageTest::wait_shown_again(IDC_P2_SLEEPOFF_SHOW); }
    bool shown_soon(const std::string &expected) { return PageTest::shown_soon(IDC_P2_SLEEPOFF_SHOW, expected); }

    void send_choice(int index)
    {
        ASSERT_TRUE(gd::choose_combo_item(item(IDC_P2_SLEEPOFF_COMBO), index));
        ASSERT_TRUE(gd::click(item(IDC_P2_SLEEPOFF_SEND)));
    }

    HWND wait_progress() { return wait_dialog_with(IDC_PROGRESS_AUTOSLEEP_OFF); }
};

// ---- every port kind that reaches the printer --------------------------------

class SleepOffPorts : public SleepOff, public ::testing::WithParamInterface<PortCase> {
protected:
    void SetUp() override
    {
        SleepOff::SetUp();
        start(GetParam().queue);
    }
    // The change's expected wire trace up to and including the commit.
    std::string change_trace() const
    {
        if (GetParam().usb)
            return std::string(STATUS) + MODE + VERSION_QUERY + GATE_QUERY + SET_18 + STATUS + MODE
                   + READ_SLEEP_OFF + COMMIT;
        return std::string(STATUS) + MODE + SET_18 + READ_SLEEP_OFF + COMMIT;
    }
};

// A value outside the table is no choice the printer holds: it shows the
// placeholder, never the label last shown, and leaves the list as it was.
TEST_P(SleepOffPorts, ReadShowsTheChoiceOrThePlaceholder)
{
    const std::string label_6 = resource_string(IDS_SLEEPOFF_FIRST + 3);
    const std::string label_36 = resource_string(IDS_SLEEPOFF_FIRST + 5);
    const std::string none = resource_string(IDS_PLACEHOLDER);

    EXPECT_EQ(shown(), label_6);
    ASSERT_TRUE(sim_set("autosleep_off", 2));
    read_button();
    wait_shown_again();
    EXPECT_EQ(shown(), none);
    EXPECT_EQ(selection(), 3);

    ASSERT_TRUE(sim_set("autosleep_off", 36));
    read_button();
    wait_shown_again();
    EXPECT_EQ(shown(), label_36);
    EXPECT_EQ(selection(), 5);

    ASSERT_TRUE(sim_set("autosleep_off", 2));
    read_button();
    wait_shown_again();
    EXPECT_EQ(shown(), none);
    EXPECT_EQ(selection(), 5);

    EXPECT_TRUE(no_box_for(500));
    const std::vector<WireChunk> log = sim_log();
    EXPECT_EQ(sim_count(log, READ_SLEEP_OFF), 3);
    EXPECT_EQ(sim_count(log, STATUS), 3);
    EXPECT_EQ(sim_count(log, MODE), 3);
    EXPECT_EQ(sim_count(log, SET_ANY), 0);
    expect_queue_restored();
}

TEST_P(SleepOffPorts, ChangeFollowsTheRoadOfOneChange)
{
    ASSERT_TRUE(sim_set("autosleep_off", 6));
    send_choice(4);  // 18
    HWND progress = wait_progress();
    ASSERT_NE(progress, nullptr);
    if (is_com()) {
        EXPECT_EQ(queue_port(QUEUE_COM), "FILE:");
    }

    const Box box = wait_box();
    const long box_seen = sim_time();
    expect_information(box, GetParam().usb ? IDS_CHANGE_DONE : IDS_CHANGE_DONE_SERIAL);
    EXPECT_FALSE(gd::is_visible(progress));
    close_box(box);

    EXPECT_EQ(shown(), resource_string(IDS_SLEEPOFF_FIRST + 4));
    EXPECT_EQ(sim_get_number("autosleep_off"), 18);
    EXPECT_EQ(sim_get_number("commits"), 1);
    expect_queue_restored();

    const std::vector<WireChunk> log = sim_log();
    EXPECT_EQ(sim_hex_to_printer(log), change_trace());
    const long set = sim_time_of(log, SET_18);
    const long commit = sim_time_of(log, COMMIT);
    ASSERT_GE(set, 0);
    ASSERT_GE(commit, 0);
    if (GetParam().usb) {
        const long readback = sim_time_of(log, STATUS, 1);
        EXPECT_GE(readback - set, USB_WAIT - EARLY);
        EXPECT_LE(readback - set, USB_WAIT + LATE);
    } else {
        const long readback = sim_time_of(log, READ_SLEEP_OFF);
        EXPECT_GE(readback - set, SERIAL_WAIT - EARLY);
        EXPECT_LE(readback - set, SERIAL_WAIT + LATE);
        EXPECT_GE(commit - readback, SERIAL_WAIT - EARLY);
        EXPECT_LE(commit - readback, SERIAL_WAIT + LATE);
    }
    EXPECT_GE(box_seen - commit, COMMIT_WAIT - EARLY);
    EXPECT_LE(box_seen - commit, COMMIT_WAIT + LATE);
}

// A read-back that differs, and one that never comes: both come after the
// set command went out, so the printer may hold the new value without its
// commit, and the message says so after the failure's own.
TEST_P(SleepOffPorts, ReadBackThatDiffersOrNeverComesFailsAndShowsThePlaceholder)
{
    const struct {
        const char *fault;
        UINT error;
    } cases[] = {
        {"readback autosleep_off 11", IDS_ERR_SLEEPOFF_DIFF},
        {"noreply autosleep_off", IDS_ERR_SLEEPOFF_READ},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fault);
        ASSERT_TRUE(sim_reset());
        ASSERT_TRUE(sim_set("autosleep_off", 36));
        read_button();
        wait_shown_again();
        ASSERT_EQ(shown(), resource_string(IDS_SLEEPOFF_FIRST + 5));

        ASSERT_TRUE(sim_fault(c.fault));
        send_choice(4);
        HWND progress = wait_progress();
        ASSERT_NE(progress, nullptr);
        const Box box = wait_box();
        expect_unsaved_error(box, c.error);
        // Restored before the message: the user may leave the box open, end
        // the program or the session from it.
        expect_queue_restored();
        close_box(box);
        ASSERT_TRUE(gd::wait_gone(progress, gd::WAIT_LONG));
        expect_queue_restored();

        EXPECT_TRUE(shown_soon(resource_string(IDS_PLACEHOLDER))) << shown();
        EXPECT_TRUE(no_box_for(500));
        const std::vector<WireChunk> log = sim_log();
        EXPECT_EQ(sim_count(log, SET_18), 1);
        EXPECT_EQ(sim_count(log, COMMIT), 0);
        expect_queue_restored();
    }
}

// A printer switched off, and one that answers as another model than the
// driver's: the change says which, and the read fails.
TEST_P(SleepOffPorts, PrinterThatCannotServeFailsTheChangeAndTheRead)
{
    const struct {
        const char *what;
        const char *fault;  // or the model code differs
        UINT change_message;
    } cases[] = {
        {"switched off", "silent", IDS_ERR_STATUS},
        {"another model", nullptr, IDS_ERR_MODEL},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(sim_reset());
        if (c.fault) {
            ASSERT_TRUE(sim_fault(c.fault));
        } else {
            ASSERT_TRUE(sim_set("model", 0x0418));
        }
        send_choice(4);
        // Another model is found so fast that the progress dialog may not
        // have been shown yet; the message is its own box all the same.
        Box box = wait_box();
        ASSERT_NE(box.window, nullptr);
        HWND progress = GetWindow(box.window, GW_OWNER);
        EXPECT_NE(GetDlgItem(progress, IDC_PROGRESS_AUTOSLEEP_OFF), nullptr);
        expect_error(box, c.change_message);
        close_box(box);
        ASSERT_TRUE(gd::wait_until([&] { return !IsWindow(progress); }, gd::WAIT_LONG));
        EXPECT_TRUE(shown_soon(resource_string(IDS_PLACEHOLDER))) << shown();
        expect_queue_restored();

        bool saw_file_port = false;
        read_button();
        if (is_com() && c.fault) {
            // The read holds the port for the status request's budget; the
            // queue points at "FILE:" meanwhile.
            gd::wait_until([&] { return saw_file_port = queue_port(QUEUE_COM) == "FILE:"; }, 3000);
            EXPECT_TRUE(saw_file_port);
        }
        box = wait_box();
        expect_error(box, IDS_READ_FAILED);
        expect_queue_restored();
        close_box(box);
        wait_shown_again();
        EXPECT_EQ(shown(), resource_string(IDS_PLACEHOLDER));
        EXPECT_EQ(sim_count(sim_log(), SET_ANY), 0);
        EXPECT_EQ(sim_get_number("autosleep_off"), 6);
    }
}

TEST_P(SleepOffPorts, EscapeDuringAChangeIsIgnored)
{
    send_choice(4);
    HWND progress = wait_progress();
    ASSERT_NE(progress, nullptr);
    for (int i = 0; i < 3; ++i) {
        gd::press_escape(progress);
        PostMessageA(progress, WM_CLOSE, 0, 0);
        Sleep(200);
        EXPECT_TRUE(gd::is_visible(progress)) << "the dialog ended on a command";
    }
    const Box box = wait_box();
    expect_information(box, GetParam().usb ? IDS_CHANGE_DONE : IDS_CHANGE_DONE_SERIAL);
    close_box(box);
    EXPECT_EQ(sim_get_number("autosleep_off"), 18);
    expect_queue_restored();
}

INSTANTIATE_TEST_SUITE_P(Queue, SleepOffPorts, ::testing::ValuesIn(PORTS), port_case_name);

// ---- the kind of a queue's port decides the transport ----------------------------

struct KindCase {
    const char *name;
    const char *queue;
    int transport;  // SimTransport, or -1 for a port the program does not serve
};

class SleepOffPortKinds : public SleepOff, public ::testing::WithParamInterface<KindCase> {};

// Only the beginning of the port name counts, and case counts: "com6:" is
// not a serial port to the program. Ports above COM9 open as well as the
// others.
TEST_P(SleepOffPortKinds, ReadGoesWhereThePortNameSays)
{
    start(GetParam().queue);
    ASSERT_TRUE(sim_set("autosleep_off", 36));
    if (GetParam().transport < 0) {
        expect_read_unsupported(IDC_P2_SLEEPOFF_READ, IDC_P2_SLEEPOFF_SHOW);
        EXPECT_TRUE(sim_log().empty());
        return;
    }
    read_button();
    wait_shown_again();
    EXPECT_EQ(shown(), resource_string(IDS_SLEEPOFF_FIRST + 5));
    const std::vector<WireChunk> log = sim_log();
    ASSERT_FALSE(log.empty());
    for (const WireChunk &chunk : log)
        EXPECT_EQ(chunk.transport, GetParam().transport);
}

const KindCase KINDS[] = {
    {"Usb", "VX-318 USB", SIM_USB},
    {"TgUsb", "VX-318 TGUSB", SIM_USB},
    {"TgCom", QUEUE_ALIAS, SIM_SERIAL},
    {"Com", QUEUE_COM, SIM_SERIAL},
    {"TgCom12", "VX-318 TGCOM12", SIM_SERIAL},
    {"Com12", "VX-318 COM12", SIM_SERIAL},
    {"Lpt", QUEUE_LPT, -1},
    {"LowerCaseCom", "VX-318 lower", -1},
};

INSTANTIATE_TEST_SUITE_P(Kind, SleepOffPortKinds, ::testing::ValuesIn(KINDS),
                         [](const ::testing::TestParamInfo<KindCase> &info) {
                             return std::string(info.param.name);
                         });

// ---- a serial device that is not there -----------------------------------------

const char QUEUE_NOWHERE[] = "VX-318 Nowhere";

class SleepOffMissingDevice : public SleepOff {
protected:
    void SetUp() override
    {
        SleepOff::SetUp();
        ASSERT_TRUE(e2e::add_driver_queue(QUEUE_NOWHERE, "TGCOM9")) << "cannot add the queue, error " << GetLastError();
        start(QUEUE_NOWHERE);
    }
    // What opening the queue's device gives anyone: the code the messages
    // must carry.
    static DWORD open_error()
    {
        HANDLE device = CreateFileA("COM9", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        const DWORD error = GetLastError();
        if (device != INVALID_HANDLE_VALUE)
            CloseHandle(device);
        return device == INVALID_HANDLE_VALUE ? error : 0;
    }
};

TEST_F(SleepOffMissingDevice, MessagesCarryTheErrorCodeOfTheFailedOpen)
{
    const DWORD expected = open_error();
    ASSERT_NE(expected, 0u) << "COM9 opens here";

    send_choice(4);
    // The open fails at once, possibly before the progress dialog shows.
    Box box = wait_box();
    ASSERT_NE(box.window, nullptr);
    HWND progress = GetWindow(box.window, GW_OWNER);
    EXPECT_NE(GetDlgItem(progress, IDC_PROGRESS_AUTOSLEEP_OFF), nullptr);
    EXPECT_EQ(box.info.text, formatted(IDS_ERR_OPEN, expected));
    close_box(box);
    ASSERT_TRUE(gd::wait_until([&] { return !IsWindow(progress); }, gd::WAIT_LONG));

    read_button();
    box = wait_box();
    ASSERT_NE(box.window, nullptr);
    EXPECT_EQ(box.info.text, formatted(IDS_READ_FAILED, expected));
    close_box(box);
    EXPECT_TRUE(sim_log().empty());
}

// ---- the USB firmware check -------------------------------------------------------

class SleepOffFirmware : public SleepOff {
protected:
    void SetUp() override
    {
        SleepOff::SetUp();
        start(QUEUE_USB);
    }
    Box wait_question()
    {
        const Box box = wait_box();
        EXPECT_NE(box.window, nullptr);
        EXPECT_EQ(box.info.text, resource_string(IDS_FIRMWARE_ASK));
        EXPECT_EQ(box.info.caption, resource_string(IDS_CAPTION));
        EXPECT_EQ(box.info.icon, gd::ICON_BLUE);
        EXPECT_EQ(box.info.buttons.size(), 2u);
        return box;
    }
    // Sends the choice of 18 hours, answers the firmware question with OK
    // and sees the change done.
    void change_to_18_past_the_question()
    {
        send_choice(4);
        ASSERT_NE(wait_progress(), nullptr);
        const Box question = wait_question();
        ASSERT_NE(question.window, nullptr);
        ASSERT_TRUE(gd::answer_message_box(question.window, IDOK));
        ASSERT_TRUE(gd::wait_gone(question.window, gd::WAIT_SHORT));
        const Box done = wait_box();
        expect_information(done, IDS_CHANGE_DONE);
        close_box(done);
        EXPECT_EQ(sim_get_number("autosleep_off"), 18);
        EXPECT_EQ(shown(), resource_string(IDS_SLEEPOFF_FIRST + 4));
    }
};

// Older firmware, or a reply that holds no three-digit version, asks first;
// Cancel then sends nothing and leaves the page as the opening read filled
// it, for either setting of the page that asks.
TEST_F(SleepOffFirmware, CancellingTheQuestionSendsNothing)
{
    const struct {
        const char *what;
        const char *version;
        const char *fault;
        bool autosleep;  // the AUTOSLEEP change, else AUTOSLEEP_OFF
    } cases[] = {
        {"old version", "101", nullptr, false},
        {"old version, auto sleep", "101", nullptr, true},
        {"old version in two pieces", "101", "split 1 300", false},
        {"no digit in front", "/98", nullptr, false},
        {"two bytes", "19", "versionshort 2", false},
        {"empty", "", nullptr, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(sim_reset());
        ASSERT_TRUE(sim_set("version", c.version));
        if (c.fault) {
            ASSERT_TRUE(sim_fault(c.fault));
        }
        if (c.autosleep) {
            ASSERT_TRUE(gd::set_text(item(IDC_P2_AUTOSLEEP_EDIT), "40"));
            ASSERT_TRUE(gd::click(item(IDC_P2_AUTOSLEEP_SEND)));
        } else {
            send_choice(4);
        }
        HWND progress = wait_dialog_with(c.autosleep ? IDC_PROGRESS_AUTOSLEEP : IDC_PROGRESS_AUTOSLEEP_OFF);
        ASSERT_NE(progress, nullptr);
        const Box question = wait_question();
        ASSERT_NE(question.window, nullptr);
        EXPECT_EQ(GetWindow(question.window, GW_OWNER), progress);
        ASSERT_TRUE(gd::answer_message_box(question.window, IDCANCEL));
        ASSERT_TRUE(gd::wait_gone(progress, gd::WAIT_LONG));

        const std::vector<WireChunk> log = sim_log();
        EXPECT_EQ(sim_count(log, VERSION_QUERY), 1);
        EXPECT_EQ(sim_count(log, GATE_QUERY), 0);
        EXPECT_EQ(sim_count(log, SET_ANY), 0);
        EXPECT_EQ(sim_count(log, SET_AUTOSLEEP), 0);
        EXPECT_EQ(sim_get_number("autosleep_off"), 6);
        EXPECT_EQ(sim_get_number("autosleep"), 30);
        // A stopped change leaves the page as the opening read filled it.
        EXPECT_EQ(shown(), resource_string(IDS_SLEEPOFF_FIRST + 3));
        EXPECT_EQ(PageTest::shown(IDC_P2_AUTOSLEEP_SHOW), "30");
    }
    EXPECT_TRUE(no_box_for(1000));
}

TEST_F(SleepOffFirmware, OldFirmwareAsksAndOkChanges)
{
    ASSERT_TRUE(sim_set("version", "101"));
    change_to_18_past_the_question();
    EXPECT_EQ(sim_count(sim_log(), SET_18), 1);
}

// Replies that arrive other than whole and in time.
class SleepOffOddReplies : public SleepOffFirmware {};

// A printer slow to wake answers one status request after its budget: the
// read that asked fails, and the late block is taken neither for the answer
// of the next read nor for that of the change after it.
TEST_F(SleepOffOddReplies, StatusReplyTooLateForOneReadLeavesTheNextInStep)
{
    ASSERT_TRUE(sim_set("version", "101"));
    ASSERT_TRUE(sim_fault("delayonce 2600"));
    read_button();
    const Box failed = wait_box();
    expect_error(failed, IDS_READ_FAILED);
    close_box(failed);
    wait_shown_again();
    const long asked = sim_time_of(sim_log(), STATUS);
    ASSERT_GE(asked, 0);
    ASSERT_TRUE(gd::wait_until([&] { return sim_time() > asked + 2800; }, gd::WAIT_LONG));

    read_button();
    wait_shown_again();
    EXPECT_EQ(shown(), resource_string(IDS_SLEEPOFF_FIRST + 3));
    EXPECT_TRUE(no_box_for(500));

    change_to_18_past_the_question();
}

TEST_F(SleepOffFirmware, ClosedGateStopsWithAWarningAndRereadsAutoSleep)
{
    ASSERT_TRUE(sim_set("gate", 0));
    // Changed since the opening read: the page shows what the worker read.
    ASSERT_TRUE(sim_set("autosleep", 45));
    send_choice(4);
    // The refusal comes so fast that the progress dialog may not have been
    // shown yet; the warning is its own box all the same.
    const Box box = wait_box();
    ASSERT_NE(box.window, nullptr);
    HWND progress = GetWindow(box.window, GW_OWNER);
    EXPECT_NE(GetDlgItem(progress, IDC_PROGRESS_AUTOSLEEP_OFF), nullptr);
    EXPECT_TRUE(filled_from(box.info.text, IDS_CHANGE_STOPPED)) << box.info.text;
    EXPECT_EQ(box.info.icon, gd::ICON_WARNING);
    EXPECT_NE(box.info.caption, resource_string(IDS_CAPTION));
    close_box(box);
    EXPECT_TRUE(gd::wait_until([&] { return !IsWindow(progress); }, gd::WAIT_LONG));
    EXPECT_TRUE(no_box_for(500));

    const std::vector<WireChunk> log = sim_log();
    EXPECT_EQ(sim_count(log, SET_ANY), 0);
    EXPECT_EQ(sim_count(log, COMMIT), 0);
    // After the gate's query on the wire: the whole exchange may take less
    // than one of the log's milliseconds, so the order is the wire's, not
    // the clock's.
    const std::string wire = sim_hex_to_printer(log);
    const size_t gate = wire.find(GATE_QUERY);
    ASSERT_NE(gate, std::string::npos);
    EXPECT_NE(wire.find(READ_AUTOSLEEP, gate), std::string::npos) << wire;
    EXPECT_EQ(sim_get_number("autosleep_off"), 6);
    // A stopped change leaves its own setting as the opening read filled
    // it; the AUTOSLEEP value read again shows, the field keeping its input.
    EXPECT_EQ(shown(), resource_string(IDS_SLEEPOFF_FIRST + 3));
    EXPECT_EQ(PageTest::shown(IDC_P2_AUTOSLEEP_SHOW), "45");
    EXPECT_EQ(PageTest::shown(IDC_P2_AUTOSLEEP_EDIT), "30");
}

// ---- messages as long as they can be ------------------------------------------------

// Gives string ID of the resource module at PATH the text TEXT. Strings are
// kept in blocks of sixteen, each a length and its UTF-16 characters, so the
// whole block is written again.
bool patch_string(const std::string &path, UINT id, const std::string &text)
{
    const UINT block = id / 16 + 1;
    std::vector<std::wstring> strings(16);
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module)
        return false;
    for (UINT i = 0; i < 16; ++i) {
        const wchar_t *chars = nullptr;
        const int length = LoadStringW(module, (block - 1) * 16 + i, reinterpret_cast<LPWSTR>(&chars), 0);
        if (length > 0)
            strings[i].assign(chars, length);
    }
    FreeLibrary(module);
    strings[id % 16].assign(text.begin(), text.end());
    std::vector<WORD> data;
    for (const std::wstring &string : strings) {
        data.push_back(static_cast<WORD>(string.size()));
        data.insert(data.end(), string.begin(), string.end());
    }
    HANDLE update = BeginUpdateResourceA(path.c_str(), FALSE);
    if (!update)
        return false;
    const bool ok = UpdateResourceA(update, MAKEINTRESOURCEA(6), MAKEINTRESOURCEA(block),
                                    MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), data.data(),
                                    static_cast<DWORD>(data.size() * sizeof(WORD)));
    return EndUpdateResourceA(update, !ok) && ok;
}

class SleepOffMessages : public SleepOff {};

// A resource module may hold a format that comes out as long as the
// formatting call can make it (a translation might): the message shows
// whole and the program goes on.
TEST_F(SleepOffMessages, LongestFormattedMessageShowsWhole)
{
    gd::TempDir dir;
    for (const char *file : {"vx318ut.exe", "vx318ut.dll", "tgfilo.dll"})
        ASSERT_TRUE(gd::copy_file(gd::bin_dir() + "\\" + file, dir.path() + "\\" + file));
    const std::string head = "The setting cannot be read: ";
    ASSERT_TRUE(patch_string(dir.path() + "\\vx318ut.dll", IDS_READ_FAILED, head + "%990lu"));
    start(QUEUE_USB, dir.path() + "\\vx318ut.exe");

    ASSERT_TRUE(sim_fault("silent"));
    read_button();
    const Box box = wait_box();
    ASSERT_NE(box.window, nullptr);
    ASSERT_EQ(box.info.text.size(), head.size() + 990);
    EXPECT_EQ(box.info.text.compare(0, head.size(), head), 0);
    const std::string number = box.info.text.substr(head.size());
    const std::string::size_type digits = number.find_first_not_of(' ');
    ASSERT_NE(digits, std::string::npos);
    EXPECT_EQ(number.find_first_not_of("0123456789", digits), std::string::npos) << number.substr(digits);
    close_box(box);
    wait_shown_again();
    EXPECT_EQ(shown(), resource_string(IDS_PLACEHOLDER));
    EXPECT_TRUE(app_.running());
}

// ---- a COM queue never keeps "FILE:" ---------------------------------------------

bool set_queue_port(const char *queue, const char *port)
{
    PRINTER_DEFAULTSA defaults = {nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer = nullptr;
    if (!OpenPrinterA(const_cast<char *>(queue), &printer, &defaults))
        return false;
    DWORD needed = 0;
    GetPrinterA(printer, 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed + 1);
    bool ok = false;
    if (GetPrinterA(printer, 2, buffer.data(), needed, &needed)) {
        PRINTER_INFO_2A *info = reinterpret_cast<PRINTER_INFO_2A *>(buffer.data());
        info->pPortName = const_cast<char *>(port);
        ok = SetPrinterA(printer, 2, buffer.data(), 0) != 0;
    }
    ClosePrinter(printer);
    return ok;
}

class ComQueuePort : public SleepOff {
protected:
    void SetUp() override
    {
        SleepOff::SetUp();
        start(QUEUE_COM);
    }
    // A failed case must not leave the next one a queue on "FILE:".
    void TearDown() override
    {
        app_.kill();
        set_queue_port(QUEUE_COM, COM_QUEUE_PORT);
    }
    LRESULT send_to_main(UINT msg, WPARAM wparam, LPARAM lparam)
    {
        DWORD_PTR answer = 0;
        EXPECT_TRUE(SendMessageTimeoutA(main_window(), msg, wparam, lparam, SMTO_NORMAL, gd::WAIT_LONG, &answer));
        return static_cast<LRESULT>(answer);
    }
    void expect_switched()
    {
        EXPECT_EQ(queue_port(QUEUE_COM), "FILE:");
        EXPECT_EQ(e2e::journal_note(QUEUE_COM), COM_QUEUE_PORT);
    }
    void expect_own_port()
    {
        EXPECT_EQ(queue_port(QUEUE_COM), COM_QUEUE_PORT);
        EXPECT_EQ(e2e::journal_note(QUEUE_COM), "");
    }
};

TEST_F(ComQueuePort, KilledDuringAChangeTheNextStartGivesItBack)
{
    send_choice(4);
    ASSERT_NE(wait_progress(), nullptr);
    expect_switched();
    app_.kill();
    ASSERT_EQ(queue_port(QUEUE_COM), "FILE:");

    start(QUEUE_COM);
    expect_own_port();
    // And the program serves it as the COM queue it is.
    ASSERT_TRUE(sim_set("autosleep_off", 36));
    read_button();
    wait_shown_again();
    EXPECT_EQ(shown(), resource_string(IDS_SLEEPOFF_FIRST + 5));
    expect_own_port();
}

// The session may end from the question on: the queue has its own port
// back at once, and "FILE:" again if the session goes on after all.
TEST_F(ComQueuePort, EndOfSessionGivesItBackAtOnce)
{
    send_choice(4);
    HWND progress = wait_progress();
    ASSERT_NE(progress, nullptr);
    expect_switched();
    EXPECT_EQ(send_to_main(WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    expect_own_port();
    send_to_main(WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
    expect_switched();

    const Box done = wait_box();
    expect_information(done, IDS_CHANGE_DONE_SERIAL);
    expect_own_port();
    close_box(done);
    EXPECT_EQ(sim_get_number("autosleep_off"), 18);

    send_choice(5);
    ASSERT_NE(wait_progress(), nullptr);
    expect_switched();
    EXPECT_EQ(send_to_main(WM_QUERYENDSESSION, 0, 0), TRUE);
    send_to_main(WM_ENDSESSION, TRUE, 0);
    expect_own_port();
}

}  // namespace
