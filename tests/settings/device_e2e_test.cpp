// The whole-device read when the main window opens and the factory reset
// from the popup menu, worked through the program's windows against the
// simulated printer on every kind of queue port.
#include "resources/resource.h"
#include "tests/settings/page_e2e.h"

using namespace page_e2e;

namespace {

// The nine read commands in the order the pages are filled.
const char FILL_READS[][9] = {"550B040D", "550B040B", "550D86", "550D87", "550D88",
                              "550D80",   "550D89",   "550D88", "550D84"};
const char RESET[] = "550D02";

std::string fill_reads(bool usb)
{
    std::string trace;
    for (const char *read : FILL_READS)
        trace += (usb ? std::string(STATUS) + MODE : std::string()) + read;
    return trace;
}

// What the printer holds, and what the pages must show for it.
struct Values {
    int poweroff;
    int cmdsys, cmdsys_entry;
    int autosleep;
    int sleep_off, sleep_off_entry;
    int find, mode;           // the two halves of the shared byte
    int find_entry, mode_entry;
    const char *devname;
    int pinstate;
    const char *address;      // as the simulator takes it
    const char *address_shown;
};

const Values FACTORY = {60, 1, 1, 30, 6, 3, 1, 1, 1, 1, "VX318-0A1B", 1, "00 1B 2C 3D 4E 5F",
                        "00:1B:2C:3D:4E:5F"};
const Values OTHER = {45, 3, 2, 12, 54, 6, 0, 2, 0, 0, "Shop-Front", 0, "0A 80 0C FF 12 C3",
                      "0A:80:0C:FF:12:C3"};

const UINT CMDSYS_LABELS[3] = {IDS_CMDSYS_0, IDS_CMDSYS_1, IDS_CMDSYS_3};
const UINT POWERSAVE_LABELS[3] = {IDS_POWERSAVE_2, IDS_POWERSAVE_1, IDS_POWERSAVE_0};
const UINT FIND_LABELS[2] = {IDS_FIND_0, IDS_FIND_1};

void set_printer(const Values &v)
{
    ASSERT_TRUE(sim_set("poweroff", v.poweroff));
    ASSERT_TRUE(sim_set("cmdsys", v.cmdsys));
    ASSERT_TRUE(sim_set("autosleep", v.autosleep));
    ASSERT_TRUE(sim_set("autosleep_off", v.sleep_off));
    ASSERT_TRUE(sim_set("shared", 3 * v.find + v.mode));
    ASSERT_TRUE(sim_set("devname", v.devname));
    ASSERT_TRUE(sim_set("pinstate", v.pinstate));
    ASSERT_TRUE(sim_set("address", v.address));
}

class Device : public PageTest {
protected:
    HWND on(int page, int id) { return gd::control(pages(page), id); }
    std::string text_of(int page, int id) { return gd::text(on(page, id)); }
    // A page is made when first shown: shown once, and then the page shown
    // before it again.
    HWND pages(int page)
    {
        if (!page_windows_[page]) {
            const int before = shown_page();
            show_page(page);
            show_page(before);
            find_pages();
        }
        return page_windows_[page];
    }

    // The program on queue with page 1 shown, its opening traffic kept.
    void open(const char *queue)
    {
        keep_opening_log_ = true;
        ASSERT_TRUE(sim_log_clear());
        start(queue, 0);
        find_pages();
    }

    void find_pages()
    {
        for (HWND child = GetWindow(main_window(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (gd::control(child, IDC_P1_POWEROFF_SHOW))
                page_windows_[0] = child;
            if (gd::control(child, IDC_P2_SLEEPOFF_SHOW))
                page_windows_[1] = child;
            if (gd::control(child, IDC_P3_PIN_SHOW))
                page_windows_[2] = child;
            if (gd::control(child, IDC_P4_ADDRESS_SHOW))
                page_windows_[3] = child;
        }
    }

    void expect_labels(int page, int list, const UINT *ids, int count)
    {
        std::vector<std::string> labels;
        for (int i = 0; i < count; ++i)
            labels.push_back(resource_string(ids[i]));
        EXPECT_EQ(gd::combo_items(on(page, list)), labels) << "list " << list;
    }

    // Every list holds its labels, whatever was read.
    void expect_lists_filled()
    {
        expect_labels(0, IDC_P1_CMDSYS_COMBO, CMDSYS_LABELS, 3);
        std::vector<UINT> sleep_off;
        for (UINT id = IDS_SLEEPOFF_FIRST; id < IDS_SLEEPOFF_FIRST + 9; ++id)
            sleep_off.push_back(id);
        expect_labels(1, IDC_P2_SLEEPOFF_COMBO, sleep_off.data(), 9);
        expect_labels(1, IDC_P2_POWERSAVE_COMBO, POWERSAVE_LABELS, 3);
        expect_labels(3, IDC_P4_FIND_COMBO, FIND_LABELS, 2);
    }

    // With poweroff_read false, the power-off display shows the
    // placeholder and its field 0.
    void expect_shows(const Values &v, bool poweroff_read = true)
    {
        expect_lists_filled();
        const std::string poweroff = std::to_string(v.poweroff);
        EXPECT_EQ(text_of(0, IDC_P1_POWEROFF_SHOW), poweroff_read ? poweroff : resource_string(IDS_PLACEHOLDER));
        EXPECT_EQ(text_of(0, IDC_P1_POWEROFF_EDIT), poweroff_read ? poweroff : "0");
        EXPECT_EQ(text_of(0, IDC_P1_CMDSYS_SHOW), resource_string(CMDSYS_LABELS[v.cmdsys_entry]));
        EXPECT_EQ(gd::combo_selection(on(0, IDC_P1_CMDSYS_COMBO)), v.cmdsys_entry);
        const std::string autosleep = std::to_string(v.autosleep);
        EXPECT_EQ(text_of(1, IDC_P2_AUTOSLEEP_SHOW), autosleep);
        EXPECT_EQ(text_of(1, IDC_P2_AUTOSLEEP_EDIT), autosleep);
        EXPECT_EQ(text_of(1, IDC_P2_SLEEPOFF_SHOW), resource_string(IDS_SLEEPOFF_FIRST + v.sleep_off_entry));
        EXPECT_EQ(gd::combo_selection(on(1, IDC_P2_SLEEPOFF_COMBO)), v.sleep_off_entry);
        EXPECT_EQ(text_of(1, IDC_P2_POWERSAVE_SHOW), resource_string(POWERSAVE_LABELS[v.mode_entry]));
        EXPECT_EQ(gd::combo_selection(on(1, IDC_P2_POWERSAVE_COMBO)), v.mode_entry);
        EXPECT_EQ(text_of(2, IDC_P3_DEVNAME_SHOW), v.devname);
        EXPECT_EQ(text_of(2, IDC_P3_DEVNAME_EDIT), v.devname);
        EXPECT_EQ(text_of(2, IDC_P3_PIN_SHOW),
                  resource_string(v.pinstate == 0 ? IDS_PIN_STATE_ON : IDS_PIN_STATE_OFF));
        EXPECT_EQ(gd::is_checked(on(2, IDC_P3_PIN_WITH)) != 0, v.pinstate == 0);
        EXPECT_EQ(gd::is_checked(on(2, IDC_P3_PIN_WITHOUT)) != 0, v.pinstate != 0);
        EXPECT_EQ(gd::is_enabled(on(2, IDC_P3_PIN_EDIT)) != 0, v.pinstate == 0);
        EXPECT_EQ(text_of(3, IDC_P4_FIND_SHOW), resource_string(FIND_LABELS[v.find_entry]));
        EXPECT_EQ(gd::combo_selection(on(3, IDC_P4_FIND_COMBO)), v.find_entry);
        EXPECT_EQ(text_of(3, IDC_P4_ADDRESS_SHOW), v.address_shown);
    }

    // Nothing read: the placeholder in every display, the first entry of
    // every list, 0 in both number fields.
    void expect_nothing_read()
    {
        expect_lists_filled();
        const std::string none = resource_string(IDS_PLACEHOLDER);
        const int displays[][2] = {{0, IDC_P1_POWEROFF_SHOW}, {0, IDC_P1_CMDSYS_SHOW},
                                   {1, IDC_P2_AUTOSLEEP_SHOW}, {1, IDC_P2_SLEEPOFF_SHOW},
                                   {1, IDC_P2_POWERSAVE_SHOW}, {2, IDC_P3_DEVNAME_SHOW},
                                   {2, IDC_P3_PIN_SHOW},       {3, IDC_P4_FIND_SHOW},
                                   {3, IDC_P4_ADDRESS_SHOW}};
        for (const auto &d : displays)
            EXPECT_EQ(text_of(d[0], d[1]), none) << "display " << d[1];
        const int lists[][2] = {{0, IDC_P1_CMDSYS_COMBO}, {1, IDC_P2_SLEEPOFF_COMBO},
                                {1, IDC_P2_POWERSAVE_COMBO}, {3, IDC_P4_FIND_COMBO}};
        for (const auto &l : lists)
            EXPECT_EQ(gd::combo_selection(on(l[0], l[1])), 0) << "list " << l[1];
        EXPECT_EQ(text_of(0, IDC_P1_POWEROFF_EDIT), "0");
        EXPECT_EQ(text_of(1, IDC_P2_AUTOSLEEP_EDIT), "0");
        EXPECT_EQ(text_of(2, IDC_P3_DEVNAME_EDIT), "");
        expect_pin_unread();
    }

    void expect_pin_unread()
    {
        EXPECT_EQ(text_of(2, IDC_P3_PIN_SHOW), resource_string(IDS_PLACEHOLDER));
        // Neither state is chosen: a Send must not remove a PIN code.
        EXPECT_FALSE(gd::is_checked(on(2, IDC_P3_PIN_WITHOUT)));
        EXPECT_FALSE(gd::is_checked(on(2, IDC_P3_PIN_WITH)));
        EXPECT_FALSE(gd::is_enabled(on(2, IDC_P3_PIN_EDIT)));
    }

    // Chooses the factory reset from the main window's popup menu.
    void choose_reset()
    {
        HWND tab = gd::control(main_window(), IDC_MAIN_TAB);
        RECT area = gd::window_rect(tab);
        MapWindowPoints(nullptr, main_window(), reinterpret_cast<POINT *>(&area), 2);
        RECT client;
        GetClientRect(main_window(), &client);
        ASSERT_TRUE(gd::right_click(main_window(), POINT{area.left + 4, (area.bottom + client.bottom) / 2}));
        HWND menu = gd::wait_popup_menu(app_.pid(), gd::WAIT_LONG);
        ASSERT_NE(menu, nullptr);
        const std::vector<UINT> ids =
            gd::menu_ids_from_module(gd::bin_dir() + "\\vx318ut.dll", RES_POPMENU, 0);
        int position = 0;
        for (UINT id : ids) {
            if (id == IDM_FACTORY_RESET)
                break;
            position += id != 0;
        }
        ASSERT_LT(position, static_cast<int>(ids.size()));
        gd::choose_menu_item(menu, position);
    }

    // Chooses the reset and answers its question.
    void start_reset(int answer)
    {
        choose_reset();
        const Box question = wait_box();
        ASSERT_NE(question.window, nullptr) << "no question";
        EXPECT_EQ(question.info.text, resource_string(IDS_RESET_ASK));
        EXPECT_EQ(question.info.caption, resource_string(IDS_CAPTION));
        EXPECT_EQ(question.info.buttons, (std::vector<int>{IDYES, IDNO}));
        ASSERT_TRUE(sim_log_clear());
        ASSERT_TRUE(gd::answer_message_box(question.window, answer));
        ASSERT_TRUE(gd::wait_gone(question.window, gd::WAIT_SHORT));
    }

    HWND page_windows_[4] = {};
};

// ---- the read when the window opens ------------------------------------------

class DeviceOpening : public Device, public ::testing::WithParamInterface<PortCase> {};

// Serial: one status request and mode switch, then the nine reads with
// nothing between them; USB: each read with its own. A plain COM queue is
// on "FILE:" meanwhile and has its own port back once the window is filled.
TEST_P(DeviceOpening, EveryDisplayShowsThePrinterAndTheWireIsOneFill)
{
    ASSERT_NO_FATAL_FAILURE(set_printer(OTHER));
    ASSERT_NO_FATAL_FAILURE(open(GetParam().queue));
    expect_shows(OTHER);
    const std::vector<WireChunk> log = sim_log();
    const std::string head = GetParam().usb ? "" : std::string(STATUS) + MODE;
    EXPECT_EQ(sim_hex_to_printer(log), head + fill_reads(GetParam().usb));
    EXPECT_EQ(queue_port(QUEUE_COM), COM_QUEUE_PORT);
    if (!GetParam().usb) {
        EXPECT_EQ(sim_get("line"), "closed");
    }
}

INSTANTIATE_TEST_SUITE_P(Queue, DeviceOpening, ::testing::ValuesIn(PORTS), port_case_name);

// While the opening read holds the serial line of a plain COM queue, the
// queue points at "FILE:": watched from another thread while the program
// opens, with the status reply late enough to be seen.
DWORD WINAPI watch_for_file_port(LPVOID seen)
{
    *static_cast<bool *>(seen) =
        gd::wait_until([] { return queue_port(QUEUE_COM) == "FILE:"; }, gd::WAIT_LONG) != 0;
    return 0;
}

TEST_F(Device, ComQueueIsOnFileWhileTheOpeningReadRuns)
{
    ASSERT_TRUE(sim_fault("delayonce 400"));
    bool seen = false;
    HANDLE watcher = CreateThread(nullptr, 0, watch_for_file_port, &seen, 0, nullptr);
    ASSERT_NE(watcher, nullptr);
    ASSERT_NO_FATAL_FAILURE(open(QUEUE_COM));
    WaitForSingleObject(watcher, INFINITE);
    CloseHandle(watcher);
    EXPECT_TRUE(seen);
    expect_shows(FACTORY);
    EXPECT_EQ(queue_port(QUEUE_COM), COM_QUEUE_PORT);
}

TEST_F(Device, UnsupportedPortReadsNothingAndShowsThePlaceholders)
{
    ASSERT_NO_FATAL_FAILURE(open(QUEUE_LPT));
    EXPECT_TRUE(no_box_for(1000));
    expect_nothing_read();
    EXPECT_TRUE(sim_log().empty());
}

// A silent serial printer gets only the status request.
TEST_F(Device, SilentSerialPrinterGetsTheStatusRequestOnly)
{
    ASSERT_TRUE(sim_fault("silent"));
    ASSERT_NO_FATAL_FAILURE(open(QUEUE_ALIAS));
    EXPECT_TRUE(no_box_for(1000));
    expect_nothing_read();
    EXPECT_EQ(sim_hex_to_printer(sim_log()), STATUS);
}

// A reply that comes after its budget on the opening read's one serial
// connection fails its own read, and is taken for no read after it.
TEST_F(Device, LateReplyOnTheOpeningReadIsTakenByNoOtherRead)
{
    ASSERT_NO_FATAL_FAILURE(set_printer(OTHER));
    ASSERT_TRUE(sim_fault("late poweroff 700"));
    ASSERT_NO_FATAL_FAILURE(open(QUEUE_ALIAS));
    expect_shows(OTHER, false);
    EXPECT_TRUE(no_box_for(500));
}

// A silent USB printer: the first status request goes unanswered and no
// other read is tried, so the window answers again after one status budget
// rather than nine.
TEST_F(Device, SilentUsbPrinterGetsOneStatusRequestOnly)
{
    ASSERT_TRUE(sim_fault("silent"));
    const DWORD start = GetTickCount();
    ASSERT_NO_FATAL_FAILURE(open(QUEUE_USB));
    const DWORD took = GetTickCount() - start;
    expect_nothing_read();
    EXPECT_EQ(sim_hex_to_printer(sim_log()), STATUS);
    EXPECT_LT(took, 8000u);
}

// Switches the printer silent, as one unplugged, once the bytes after
// have reached it; the caller waits for the thread, then looks at seen.
struct Silencing {
    const char *after;
    bool seen;
};

DWORD WINAPI silence_once_sent(LPVOID param)
{
    Silencing &s = *static_cast<Silencing *>(param);
    s.seen = gd::wait_until([&] { return sim_hex_to_printer(sim_log()).find(s.after) != std::string::npos; },
                            gd::WAIT_LONG, 20) != 0;
    return sim_fault("silent") ? 0 : 1;
}

// Waits for the thread started on silence_once_sent; true when it saw its
// bytes and the printer went silent.
bool silenced(HANDLE watcher, const Silencing &s)
{
    WaitForSingleObject(watcher, INFINITE);
    DWORD code = 1;
    GetExitCodeThread(watcher, &code);
    CloseHandle(watcher);
    return s.seen && code == 0;
}

// A USB printer that goes silent after its first two replies, as one
// unplugged while the window reads it: the next status request goes
// unanswered and nothing more is asked. The power-off time's reply is late
// enough for the switch to come before the next request.
TEST_F(Device, SilentMidReadUsbPrinterIsAskedNothingAfterItsNextStatusRequest)
{
    ASSERT_TRUE(sim_fault("late poweroff 300"));
    Silencing silencing = {FILL_READS[0], false};
    HANDLE watcher = CreateThread(nullptr, 0, silence_once_sent, &silencing, 0, nullptr);
    ASSERT_NE(watcher, nullptr);
    ASSERT_NO_FATAL_FAILURE(open(QUEUE_USB));
    ASSERT_TRUE(silenced(watcher, silencing));
    EXPECT_TRUE(no_box_for(1000));
    EXPECT_EQ(text_of(0, IDC_P1_POWEROFF_SHOW), "60");
    const std::string none = resource_string(IDS_PLACEHOLDER);
    EXPECT_EQ(text_of(0, IDC_P1_CMDSYS_SHOW), none);
    EXPECT_EQ(text_of(3, IDC_P4_ADDRESS_SHOW), none);
    expect_pin_unread();
    EXPECT_EQ(sim_hex_to_printer(sim_log()), std::string(STATUS) + MODE + FILL_READS[0] + STATUS);
}

// Values the pages have no label for, and reads that fail, each shown on
// their own: the other displays still show what was read.
TEST_F(Device, OddValuesAndFailedReadsShowThePlaceholderOnTheirOwn)
{
    ASSERT_TRUE(sim_set("cmdsys", 2));
    ASSERT_TRUE(sim_set("autosleep_off", 2));
    ASSERT_TRUE(sim_fault("noreply devname"));
    ASSERT_TRUE(sim_fault("noreply pinstate"));
    ASSERT_NO_FATAL_FAILURE(open(QUEUE_ALIAS));
    const std::string none = resource_string(IDS_PLACEHOLDER);
    EXPECT_EQ(text_of(0, IDC_P1_CMDSYS_SHOW), none);
    EXPECT_EQ(gd::combo_selection(on(0, IDC_P1_CMDSYS_COMBO)), 0);
    EXPECT_EQ(text_of(1, IDC_P2_SLEEPOFF_SHOW), none);
    EXPECT_EQ(gd::combo_selection(on(1, IDC_P2_SLEEPOFF_COMBO)), 0);
    EXPECT_EQ(text_of(2, IDC_P3_DEVNAME_SHOW), none);
    EXPECT_EQ(text_of(2, IDC_P3_DEVNAME_EDIT), "");
    expect_pin_unread();
    EXPECT_EQ(text_of(0, IDC_P1_POWEROFF_SHOW), "60");
    EXPECT_EQ(text_of(3, IDC_P4_ADDRESS_SHOW), FACTORY.address_shown);
    EXPECT_TRUE(no_box_for(500));
}

// ---- the factory reset -------------------------------------------------------

class DeviceReset : public Device, public ::testing::WithParamInterface<PortCase> {};

// USB: checked, the firmware asked, reset and committed without a mode
// switch, five seconds of settling, then every setting read again and 2402.
// Serial: the pages read again between the reset and the commit on the
// worker's own connection, eight seconds at least, then 2404.
TEST_P(DeviceReset, ResetsAndThePagesShowTheFactoryValues)
{
    const bool usb = GetParam().usb;
    ASSERT_NO_FATAL_FAILURE(set_printer(OTHER));
    ASSERT_NO_FATAL_FAILURE(open(GetParam().queue));
    expect_shows(OTHER);

    ASSERT_NO_FATAL_FAILURE(start_reset(IDYES));
    const long asked = sim_time();
    HWND progress = wait_dialog_with(IDC_PROGRESS_INIT);
    ASSERT_NE(progress, nullptr) << "no INIT dialog";
    if (is_com()) {
        EXPECT_EQ(queue_port(QUEUE_COM), "FILE:");
    }
    // Polled: the quick steps before 40 and the last ones before the dialog
    // ends may pass unseen; the one-second steps between cannot.
    const std::vector<int> steps = watch_progress(app_.pid(), progress, IDC_PROGRESS_INIT);
    const Box done = wait_box();
    const long ended = sim_time();
    expect_information(done, usb ? IDS_RESET_DONE : IDS_RESET_DONE_SERIAL);
    EXPECT_EQ(GetWindow(done.window, GW_OWNER), main_window());
    expect_queue_restored();
    // The pages are filled before the message shows.
    expect_shows(FACTORY);
    close_box(done);

    const std::vector<WireChunk> log = sim_log();
    const std::string trace = usb ? std::string(STATUS) + VERSION_QUERY + GATE_QUERY + RESET + COMMIT
                                        + fill_reads(true)
                                  : std::string(STATUS) + MODE + RESET + fill_reads(false) + COMMIT;
    EXPECT_EQ(sim_hex_to_printer(log), trace);
    EXPECT_EQ(sim_get_number("resets"), 1);
    EXPECT_EQ(sim_get_number("commits"), 1);
    const long commit = sim_time_of(log, COMMIT);
    if (usb) {
        const long reread = sim_time_of(log, STATUS, 1);
        EXPECT_GE(reread - commit, 5000 - EARLY);
        EXPECT_TRUE(steps_fit(steps, {30, 20, 40, 50, 60, 70, 80, 90, 100}, {40, 80}))
            << ::testing::PrintToString(steps);
    } else {
        const long reset = sim_time_of(log, RESET);
        EXPECT_GE(sim_time_of(log, FILL_READS[0]) - reset, 1500 - EARLY);
        EXPECT_GE(commit - sim_time_of(log, "550D84"), 1500 - EARLY);
        EXPECT_GE(ended - reset, 8000 - EARLY);
        EXPECT_TRUE(steps_fit(steps, {5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, {40, 80}))
            << ::testing::PrintToString(steps);
        EXPECT_EQ(sim_get("line"), "closed");
    }
    EXPECT_GE(ended - asked, usb ? 5000 : 8000);
}

// A printer that goes silent once the reset command has reached it, as one
// unplugged: its commands bring no reply, and nothing it said after them
// shows that it took them. The reset is not reported done.
TEST_P(DeviceReset, PrinterSilentAfterTheResetCommandIsNotReportedReset)
{
    const bool usb = GetParam().usb;
    ASSERT_NO_FATAL_FAILURE(open(GetParam().queue));
    ASSERT_NO_FATAL_FAILURE(start_reset(IDYES));
    Silencing silencing = {RESET, false};
    HANDLE watcher = CreateThread(nullptr, 0, silence_once_sent, &silencing, 0, nullptr);
    ASSERT_NE(watcher, nullptr);
    const Box failed = wait_box();
    ASSERT_TRUE(silenced(watcher, silencing));
    ASSERT_NO_FATAL_FAILURE(expect_error(failed, IDS_RESET_UNANSWERED));
    if (usb) {
        EXPECT_EQ(GetWindow(failed.window, GW_OWNER), main_window());
    } else {
        EXPECT_NE(GetDlgItem(GetWindow(failed.window, GW_OWNER), IDC_PROGRESS_INIT), nullptr);
    }
    expect_queue_restored();
    close_box(failed);
    EXPECT_TRUE(no_box_for(1500));
    const std::string none = resource_string(IDS_PLACEHOLDER);
    EXPECT_EQ(text_of(0, IDC_P1_POWEROFF_SHOW), none);
    EXPECT_EQ(text_of(3, IDC_P4_ADDRESS_SHOW), none);
    const std::string trace = usb ? std::string(STATUS) + VERSION_QUERY + GATE_QUERY + RESET + COMMIT + STATUS
                                  : std::string(STATUS) + MODE + RESET + fill_reads(false) + COMMIT;
    EXPECT_EQ(sim_hex_to_printer(sim_log()), trace);
}

INSTANTIATE_TEST_SUITE_P(Queue, DeviceReset, ::testing::ValuesIn(PORTS), port_case_name);

TEST_F(Device, ResetDeclinedSendsNothing)
{
    ASSERT_NO_FATAL_FAILURE(open(QUEUE_ALIAS));
    ASSERT_NO_FATAL_FAILURE(start_reset(IDNO));
    EXPECT_TRUE(no_box_for(1500));
    EXPECT_EQ(find_dialog_with(IDC_PROGRESS_INIT), nullptr);
    EXPECT_TRUE(sim_log().empty());
}

// A port the program does not serve is refused before the INIT dialog
// opens.
TEST_F(Device, ResetOnAnUnsupportedPortIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(open(QUEUE_LPT));
    ASSERT_NO_FATAL_FAILURE(start_reset(IDYES));
    const Box refused = wait_box();
    EXPECT_EQ(find_dialog_with(IDC_PROGRESS_INIT), nullptr);
    ASSERT_NO_FATAL_FAILURE(expect_error(refused, IDS_RESET_UNSUPPORTED));
    EXPECT_EQ(GetWindow(refused.window, GW_OWNER), main_window());
    close_box(refused);
    EXPECT_EQ(find_dialog_with(IDC_PROGRESS_INIT), nullptr);
    EXPECT_TRUE(sim_log().empty());
}

// A firmware gate of 2 stops the USB reset with warning 2601 after reading
// AUTOSLEEP, and nothing is reset; the reset command adds no message and
// reads nothing again.
TEST_F(Device, UsbResetRefusedByTheFirmwareWarnsAndResetsNothing)
{
    ASSERT_TRUE(sim_set("gate", 0));
    ASSERT_NO_FATAL_FAILURE(open(QUEUE_USB));
    ASSERT_NO_FATAL_FAILURE(start_reset(IDYES));
    const Box warning = wait_box();
    ASSERT_NE(warning.window, nullptr);
    EXPECT_TRUE(filled_from(warning.info.text, IDS_RESET_STOPPED)) << warning.info.text;
    EXPECT_EQ(warning.info.icon, gd::ICON_WARNING);
    close_box(warning);
    EXPECT_TRUE(no_box_for(1500));
    EXPECT_EQ(sim_hex_to_printer(sim_log()),
              std::string(STATUS) + VERSION_QUERY + GATE_QUERY + STATUS + MODE + "550D86");
    EXPECT_EQ(sim_get_number("resets"), 0);
    EXPECT_EQ(sim_get_number("commits"), 0);
}

// A serial reset that fails shows the dialog's error only, reads nothing
// again, and leaves a plain COM queue on its own port.
TEST_F(Device, FailedSerialResetShowsOnlyItsErrorAndReadsNothingAgain)
{
    ASSERT_NO_FATAL_FAILURE(open(QUEUE_COM));
    ASSERT_TRUE(sim_fault("silent"));
    ASSERT_NO_FATAL_FAILURE(start_reset(IDYES));
    const Box failed = wait_box();
    ASSERT_NO_FATAL_FAILURE(expect_error(failed, IDS_ERR_STATUS));
    EXPECT_EQ(queue_port(QUEUE_COM), COM_QUEUE_PORT);
    close_box(failed);
    EXPECT_TRUE(no_box_for(1500));
    EXPECT_EQ(sim_hex_to_printer(sim_log()), STATUS);
    EXPECT_EQ(sim_get_number("resets"), 0);
    EXPECT_EQ(queue_port(QUEUE_COM), COM_QUEUE_PORT);
    expect_shows(FACTORY);
}

// A dialog template that no dialog can be made from: its one control is of
// a class that no program registered.
std::vector<WORD> unmakeable_dialog()
{
    std::vector<WORD> words = {LOWORD(WS_POPUP | WS_CAPTION), HIWORD(WS_POPUP | WS_CAPTION), 0, 0, 1,
                               0, 0, 100, 40, 0, 0, 0};
    const DWORD style = WS_CHILD | WS_VISIBLE;
    const WORD item[] = {LOWORD(style), HIWORD(style), 0, 0, 0, 0, 10, 10, 1};
    words.insert(words.end(), std::begin(item), std::end(item));
    for (char c : std::string("NoSuchClass"))
        words.push_back(static_cast<WORD>(c));
    // The class name's end, no title, no creation data.
    words.insert(words.end(), {0, 0, 0});
    return words;
}

// A resource module whose reset dialog cannot be made: the serial reset,
// whose worker had started before the dialog was to be made, runs to its
// end untold, and its re-read of the pages reaches the window meanwhile.
TEST_F(Device, SerialResetWithoutItsDialogStillEndsAndGivesThePortBack)
{
    gd::TempDir dir;
    for (const char *file : {"vx318ut.exe", "vx318ut.dll", "tgfilo.dll"})
        ASSERT_TRUE(gd::copy_file(gd::bin_dir() + "\\" + file, dir.path() + "\\" + file));
    HANDLE update = BeginUpdateResourceA((dir.path() + "\\vx318ut.dll").c_str(), FALSE);
    ASSERT_NE(update, nullptr);
    std::vector<WORD> dialog = unmakeable_dialog();
    const bool replaced = UpdateResourceA(update, RT_DIALOG, RES_INIT, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                          dialog.data(), static_cast<DWORD>(dialog.size() * sizeof(WORD))) != 0;
    ASSERT_TRUE(EndUpdateResourceA(update, !replaced) && replaced);
    ASSERT_NO_FATAL_FAILURE(set_printer(OTHER));
    keep_opening_log_ = true;
    start(QUEUE_COM, 0, dir.path() + "\\vx318ut.exe");
    find_pages();

    ASSERT_NO_FATAL_FAILURE(start_reset(IDYES));
    const Box done = wait_box();
    ASSERT_NE(done.window, nullptr) << "the window hangs";
    EXPECT_EQ(find_dialog_with(IDC_PROGRESS_INIT), nullptr);
    expect_information(done, IDS_RESET_DONE_SERIAL);
    expect_queue_restored();
    close_box(done);
    EXPECT_EQ(sim_get_number("resets"), 1);
    expect_shows(FACTORY);
}

}  // namespace
