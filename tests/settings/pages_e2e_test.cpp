// Pages 1 and 2: the power-off time, the command system, auto sleep and the
// power save mode read and changed through the program's windows, against
// the simulated printer, on every kind of queue port.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <tlhelp32.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "resources/resource.h"
#include "tests/settings/page_e2e.h"

using namespace page_e2e;

namespace {

const Entry SAMPLE = {"7", 0};

// A display's text: a number, or a label of the resource module, or the
// placeholder when both are empty.
std::string expected_display(const char *number, UINT label)
{
    if (number != nullptr)
        return number;
    return resource_string(label != 0 ? label : IDS_PLACEHOLDER);
}

bool ends_with(const std::string &text, const std::string &end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// ---- a successful change on every port kind -----------------------------------------

struct ChangeCase {
    const char *name;
    const Setting *setting;
    long stored_before;     // -1 leaves the printer's own value
    Entry entry;
    const char *set;        // the whole set command
    const char *reply;      // the read-back's answer
    long stored_after;
    const char *number;     // the display afterwards: a number
    UINT label;             // or a label
};

const ChangeCase CHANGES[] = {
    // Leading zeros are fine, and the field keeps what the user typed.
    {"PowerOff", &POWEROFF, -1, {"005", 0}, "550B030D05", "05", 5, "5", 0},
    {"CmdSys", &CMDSYS, -1, {nullptr, 2}, "550B030B03", "03", 3, nullptr, IDS_CMDSYS_3},
    {"AutoSleep", &AUTOSLEEP, -1, {"45", 0}, "550D062D", "2D", 45, "45", 0},
    // The discoverability flag of the stored byte survives the change.
    {"PowerSaveFlagSet", &POWERSAVE, 4, {nullptr, 0}, "550D0805", "05", 5, nullptr, IDS_POWERSAVE_2},
    {"PowerSaveFlagClear", &POWERSAVE, 1, {nullptr, 2}, "550D0800", "00", 0, nullptr, IDS_POWERSAVE_0},
};

class PageChanges : public Pages,
                    public ::testing::WithParamInterface<std::tuple<ChangeCase, PortCase>> {
protected:
    const ChangeCase &change() const { return std::get<0>(GetParam()); }
    bool usb() const { return std::get<1>(GetParam()).usb; }

    // The whole change on the wire, up to the commit when there is one.
    std::string trace() const
    {
        const Setting &s = *change().setting;
        std::string t = std::string(STATUS) + MODE;
        if (usb() && s.firmware_check)
            t += std::string(VERSION_QUERY) + GATE_QUERY;
        // The stored byte is read without a second mode switch.
        if (s.reads_stored_byte)
            t += usb() ? std::string(STATUS) + s.read_hex : std::string(s.read_hex);
        t += change().set;
        t += usb() ? std::string(STATUS) + MODE + s.read_hex : std::string(s.read_hex);
        if (s.serial_before_commit >= 0)
            t += COMMIT;
        return t;
    }
};

// A pause of 0 is no pause: shorter than the shortest pause there is.
void expect_pause(long measured, long pause, const char *what)
{
    SCOPED_TRACE(what);
    if (pause == 0) {
        EXPECT_LT(measured, SERIAL_WAIT - EARLY);
        return;
    }
    EXPECT_GE(measured, pause - EARLY);
    EXPECT_LE(measured, pause + LATE);
}

TEST_P(PageChanges, SendsReadsBackAndShowsTheValue)
{
    const ChangeCase &c = change();
    const Setting &s = *c.setting;
    if (c.stored_before >= 0) {
        ASSERT_TRUE(sim_set(s.sim_key, c.stored_before));
    }
    start_on(std::get<1>(GetParam()).queue, s);
    send(s, c.entry);
    HWND progress = wait_dialog_with(s.progress);
    ASSERT_NE(progress, nullptr);
    if (is_com()) {
        EXPECT_EQ(queue_port(QUEUE_COM), "FILE:");
    }

    const Box box = wait_box();
    const long box_seen = sim_time();
    expect_information(box, usb() ? IDS_CHANGE_DONE : s.serial_done);
    EXPECT_FALSE(gd::is_visible(progress));
    close_box(box);

    EXPECT_EQ(display(s), expected_display(c.number, c.label));
    if (s.typed) {
        EXPECT_EQ(shown(s.input), c.entry.text);
    }
    EXPECT_EQ(sim_get_number(s.sim_key), c.stored_after);
    EXPECT_EQ(sim_get_number("commits"), s.serial_before_commit >= 0 ? 1 : 0);
    expect_queue_restored();

    const std::vector<WireChunk> log = sim_log();
    EXPECT_EQ(sim_hex_to_printer(log), trace());
    EXPECT_TRUE(ends_with(sim_hex_from_printer(log), c.reply)) << sim_hex_from_printer(log);

    const long set = sim_time_of(log, c.set);
    // The read-back begins with its status request on USB, with its read
    // command on a serial port.
    const int before = s.reads_stored_byte ? 1 : 0;
    const long readback = usb() ? sim_time_of(log, STATUS, 1 + before) : sim_time_of(log, s.read_hex, before);
    ASSERT_GE(set, 0);
    ASSERT_GE(readback, 0);
    expect_pause(readback - set, usb() ? USB_WAIT : s.serial_after_set, "after the set command");
    long last = readback;
    if (s.serial_before_commit >= 0) {
        last = sim_time_of(log, COMMIT);
        ASSERT_GE(last, 0);
        expect_pause(last - readback, usb() ? 0 : s.serial_before_commit, "before the commit");
    }
    expect_pause(box_seen - last, s.at_end, "before the end");
}

INSTANTIATE_TEST_SUITE_P(
    Change, PageChanges, ::testing::Combine(::testing::ValuesIn(CHANGES), ::testing::ValuesIn(PORTS)),
    [](const ::testing::TestParamInfo<std::tuple<ChangeCase, PortCase>> &info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// ---- a read-back that differs ------------------------------------------------------

struct MismatchCase {
    const char *name;
    const Setting *setting;
    const char *queue;
    long stored_before;
    Entry entry;
    const char *fault;      // the printer answers its reads with another byte
    const char *set;
    long stored_after;      // what the printer keeps: the value sent
};

const MismatchCase MISMATCHES[] = {
    {"PowerOff", &POWEROFF, QUEUE_ALIAS, -1, {"200", 0}, "readback poweroff C7", "550B030DC8", 200},
    {"CmdSys", &CMDSYS, QUEUE_USB, -1, {nullptr, 0}, "readback cmdsys 01", "550B030B00", 0},
    {"AutoSleep", &AUTOSLEEP, QUEUE_COM, -1, {"100", 0}, "readback autosleep 63", "550D0664", 100},
    // The stored byte 01 is read first too: mode 2 goes out without the flag.
    {"PowerSave", &POWERSAVE, QUEUE_USB, 1, {nullptr, 0}, "readback shared 01", "550D0802", 2},
};

class ReadBackDiffers : public Pages, public ::testing::WithParamInterface<MismatchCase> {};

TEST_P(ReadBackDiffers, FailsShowsThePlaceholderAndTriesNothingMore)
{
    const MismatchCase &c = GetParam();
    const Setting &s = *c.setting;
    if (c.stored_before >= 0) {
        ASSERT_TRUE(sim_set(s.sim_key, c.stored_before));
    }
    start_on(c.queue, s);
    read(s);
    ASSERT_NE(display(s), resource_string(IDS_PLACEHOLDER));

    ASSERT_TRUE(sim_log_clear());
    ASSERT_TRUE(sim_fault(c.fault));
    send(s, c.entry);
    HWND progress = wait_dialog_with(s.progress);
    ASSERT_NE(progress, nullptr);
    const Box box = wait_box();
    expect_unsaved_error(box, s.err_diff);
    close_box(box);
    ASSERT_TRUE(gd::wait_gone(progress, gd::WAIT_LONG));
    expect_queue_restored();

    EXPECT_TRUE(shown_soon(s.display, resource_string(IDS_PLACEHOLDER))) << display(s);
    EXPECT_TRUE(no_box_for(500));
    const std::vector<WireChunk> log = sim_log();
    EXPECT_EQ(sim_count(log, s.set_hex), 1);
    EXPECT_EQ(sim_count(log, c.set), 1);
    EXPECT_EQ(sim_count(log, COMMIT), 0);
    EXPECT_EQ(sim_get_number(s.sim_key), c.stored_after);
}

INSTANTIATE_TEST_SUITE_P(ReadBack, ReadBackDiffers, ::testing::ValuesIn(MISMATCHES),
                         [](const ::testing::TestParamInfo<MismatchCase> &info) {
                             return std::string(info.param.name);
                         });

// ---- a USB printer slow to answer the status request ----------------------------------

struct SlowCase {
    const char *name;
    const Setting *setting;
    bool change;            // else a read
    Entry entry;
    UINT error;             // 0: the operation succeeds
    const char *number;     // the display afterwards, on success
    UINT label;
};

// The command system gives the printer 500 ms for its status reply, every
// other setting 2000 ms.
const SlowCase SLOW[] = {
    {"CmdSysRead", &CMDSYS, false, {nullptr, 0}, IDS_READ_FAILED, nullptr, 0},
    {"CmdSysChange", &CMDSYS, true, {nullptr, 2}, IDS_ERR_STATUS, nullptr, 0},
    {"PowerOffRead", &POWEROFF, false, {nullptr, 0}, 0, "60", 0},
    {"PowerOffChange", &POWEROFF, true, {"7", 0}, 0, "7", 0},
};

class SlowStatus : public Pages, public ::testing::WithParamInterface<SlowCase> {};

TEST_P(SlowStatus, OnlyTheCommandSystemGivesUp)
{
    const SlowCase &c = GetParam();
    const Setting &s = *c.setting;
    start_on(QUEUE_USB, s);
    read(s);
    const std::string before = display(s);
    ASSERT_NE(before, resource_string(IDS_PLACEHOLDER));
    const long stored = sim_get_number(s.sim_key);

    ASSERT_TRUE(sim_log_clear());
    ASSERT_TRUE(sim_fault("delay 1000"));
    if (c.change)
        send(s, c.entry);
    else
        read_button(s.read, s.display);
    const Box box = c.change || c.error ? wait_box() : Box();
    if (c.error) {
        expect_error(box, c.error);
        close_box(box);
        EXPECT_TRUE(shown_soon(s.display, resource_string(IDS_PLACEHOLDER))) << display(s);
        EXPECT_EQ(sim_get_number(s.sim_key), stored);
        const std::vector<WireChunk> log = sim_log();
        EXPECT_EQ(sim_count(log, STATUS), 1);
        EXPECT_EQ(sim_count(log, s.read_hex), 0);
        EXPECT_EQ(sim_count(log, s.set_hex), 0);
        return;
    }
    if (c.change) {
        expect_information(box, IDS_CHANGE_DONE);
        close_box(box);
        EXPECT_EQ(sim_get_number(s.sim_key), 7);
    } else {
        wait_shown_again(s.display);
        EXPECT_TRUE(no_box_for(500));
    }
    EXPECT_EQ(display(s), expected_display(c.number, c.label));
    EXPECT_EQ(sim_count(sim_log(), s.read_hex), 1);
}

INSTANTIATE_TEST_SUITE_P(UsbStatus, SlowStatus, ::testing::ValuesIn(SLOW),
                         [](const ::testing::TestParamInfo<SlowCase> &info) {
                             return std::string(info.param.name);
                         });

// ---- reads and what the pages show of the values ------------------------------------

struct ReadStep {
    long stored;
    const char *number;     // the display: a number, also put into the field
    UINT label;             // or a label; neither: the placeholder
    int selection;          // the choice list's entry afterwards
};

struct ReadCase {
    const char *name;
    const Setting *setting;
    ReadStep steps[3];
    int count;
};

// A value a choice list does not know shows the placeholder and leaves the
// list where the last known value put it.
const ReadCase READS[] = {
    {"PowerOff", &POWEROFF, {{200, "200", 0, -1}, {0, "0", 0, -1}}, 2},
    {"AutoSleep", &AUTOSLEEP, {{255, "255", 0, -1}, {7, "7", 0, -1}}, 2},
    {"CmdSys", &CMDSYS, {{3, nullptr, IDS_CMDSYS_3, 2}, {2, nullptr, 0, 2}, {0, nullptr, IDS_CMDSYS_0, 0}}, 3},
    {"PowerSave", &POWERSAVE,
     {{1, nullptr, IDS_POWERSAVE_1, 1}, {6, nullptr, 0, 1}, {5, nullptr, IDS_POWERSAVE_2, 0}}, 3},
};

class Reads : public Pages, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(Reads, ShowTheValueRead)
{
    const ReadCase &c = GetParam();
    const Setting &s = *c.setting;
    start_on(QUEUE_USB, s);
    for (int i = 0; i < c.count; ++i) {
        const ReadStep &step = c.steps[i];
        SCOPED_TRACE(step.stored);
        ASSERT_TRUE(sim_set(s.sim_key, step.stored));
        read(s);
        EXPECT_EQ(display(s), expected_display(step.number, step.label));
        if (s.typed) {
            EXPECT_EQ(shown(s.input), step.number);
        } else {
            EXPECT_EQ(selection(s), step.selection);
        }
    }
    EXPECT_TRUE(no_box_for(500));
    const std::vector<WireChunk> log = sim_log();
    std::string expected;
    for (int i = 0; i < c.count; ++i)
        expected += std::string(STATUS) + MODE + s.read_hex;
    EXPECT_EQ(sim_hex_to_printer(log), expected);
}

INSTANTIATE_TEST_SUITE_P(Read, Reads, ::testing::ValuesIn(READS),
                         [](const ::testing::TestParamInfo<ReadCase> &info) {
                             return std::string(info.param.name);
                         });

// ---- numbers the pages refuse ------------------------------------------------------

class RefusedNumbers : public Pages, public ::testing::WithParamInterface<const Setting *> {};

TEST_P(RefusedNumbers, AreNamedInAnErrorBoxAndNeverSent)
{
    const Setting &s = *GetParam();
    start_on(QUEUE_USB, s);
    // What the opening read showed stays.
    const std::string opened = display(s);
    EXPECT_NE(opened, resource_string(IDS_PLACEHOLDER));
    const char *const texts[] = {"", "abc", "12a", "-1", "+5", "1 2", " 5", "256", "4294967301"};
    for (const char *text : texts) {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        ASSERT_TRUE(gd::set_text(item(s.input), text));
        ASSERT_TRUE(gd::click(item(s.send)));
        const Box box = wait_box();
        ASSERT_NE(box.window, nullptr);
        EXPECT_EQ(box.info.text, resource_string(IDS_NUMBER_RANGE));
        EXPECT_EQ(box.info.icon, gd::ICON_ERROR);
        EXPECT_NE(box.info.caption, resource_string(IDS_CAPTION));
        EXPECT_EQ(GetWindow(box.window, GW_OWNER), main_window());
        EXPECT_EQ(open_progress(), nullptr);
        close_box(box);
        HWND field = item(s.input);
        // Wine gives the focus back once the X server has told it that the
        // box is gone, which on a loaded machine can take seconds.
        EXPECT_TRUE(gd::wait_until([&] { return gd::focus_of(main_window()) == field; }, gd::WAIT_LONG));
        const DWORD selected = static_cast<DWORD>(SendMessageA(field, EM_GETSEL, 0, 0));
        EXPECT_EQ(LOWORD(selected), 0);
        EXPECT_EQ(HIWORD(selected), std::string(text).size());
        EXPECT_EQ(shown(s.input), text);
    }
    EXPECT_TRUE(sim_log().empty());
    EXPECT_EQ(display(s), opened);
}

INSTANTIATE_TEST_SUITE_P(Refused, RefusedNumbers, ::testing::Values(&POWEROFF, &AUTOSLEEP),
                         [](const ::testing::TestParamInfo<const Setting *> &info) {
                             return std::string(info.param->name);
                         });

// ---- a COM queue points at "FILE:" only while the port is held -------------------------

class ComQueue : public Pages, public ::testing::WithParamInterface<const Setting *> {};

TEST_P(ComQueue, GetsItsPortBackAfterAFailedReadAndChange)
{
    const Setting &s = *GetParam();
    ASSERT_TRUE(sim_fault("silent"));
    start_on(QUEUE_COM, s);

    // The read holds the port for the status request's budget.
    read_button(s.read, s.display);
    EXPECT_TRUE(gd::wait_until([&] { return queue_port(QUEUE_COM) == "FILE:"; }, 3000));
    Box box = wait_box();
    expect_error(box, IDS_READ_FAILED);
    expect_queue_restored();
    close_box(box);
    wait_shown_again(s.display);
    EXPECT_EQ(display(s), resource_string(IDS_PLACEHOLDER));

    send(s, SAMPLE);
    HWND progress = wait_dialog_with(s.progress);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(queue_port(QUEUE_COM), "FILE:");
    box = wait_box();
    expect_error(box, IDS_ERR_STATUS);
    // Restored before the message: the user may leave the box open, end
    // the program or the session from it.
    expect_queue_restored();
    close_box(box);
    ASSERT_TRUE(gd::wait_gone(progress, gd::WAIT_LONG));
    expect_queue_restored();
    EXPECT_TRUE(shown_soon(s.display, resource_string(IDS_PLACEHOLDER))) << display(s);
    EXPECT_EQ(sim_count(sim_log(), s.set_hex), 0);
}

INSTANTIATE_TEST_SUITE_P(Failing, ComQueue, ::testing::ValuesIn(SETTINGS),
                         [](const ::testing::TestParamInfo<const Setting *> &info) {
                             return std::string(info.param->name);
                         });

// ---- a port the program cannot reach, and the pages as they open ----------------------

// The ids of the threads a process has now.
std::set<DWORD> threads_of(DWORD pid)
{
    std::set<DWORD> ids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return ids;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == pid)
            ids.insert(entry.th32ThreadID);
    }
    CloseHandle(snapshot);
    return ids;
}

// Each new thread costs the program memory: the first change's worker
// stays when it is done, and runs the next change too.
TEST_F(Pages, ChangesOneAfterAnotherRunOnTheWorkerOfTheFirst)
{
    start_on(QUEUE_USB, POWEROFF);
    const std::set<DWORD> before = threads_of(app_.pid());
    std::set<DWORD> after_first;
    const Entry entries[] = {{"7", 0}, {"8", 0}};
    for (const Entry &entry : entries) {
        send(POWEROFF, entry);
        HWND progress = wait_dialog_with(POWEROFF.progress);
        ASSERT_NE(progress, nullptr);
        const Box box = wait_box();
        expect_information(box, IDS_CHANGE_DONE);
        close_box(box);
        ASSERT_TRUE(gd::wait_gone(progress, gd::WAIT_LONG));
        EXPECT_EQ(display(POWEROFF), entry.text);
        if (after_first.empty())
            after_first = threads_of(app_.pid());
    }
    EXPECT_GT(after_first.size(), before.size());
    for (DWORD id : before)
        EXPECT_EQ(after_first.count(id), 1u) << id;
    EXPECT_EQ(threads_of(app_.pid()), after_first);
}

TEST_F(Pages, UnsupportedPortRefusesEveryRead)
{
    start(QUEUE_LPT, 0);
    struct Read {
        const char *name;
        int page, button, display;
    };
    std::vector<Read> reads;
    for (const Setting *s : SETTINGS)
        reads.push_back({s->name, s->page, s->read, s->display});
    const Read others[] = {
        {"AutoSleepOff", 1, IDC_P2_SLEEPOFF_READ, IDC_P2_SLEEPOFF_SHOW},
        {"DevName", 2, IDC_P3_DEVNAME_READ, IDC_P3_DEVNAME_SHOW},
        {"PinState", 2, IDC_P3_PIN_READ, IDC_P3_PIN_SHOW},
        {"Find", 3, IDC_P4_FIND_READ, IDC_P4_FIND_SHOW},
        {"Address", 3, IDC_P4_ADDRESS_READ, IDC_P4_ADDRESS_SHOW},
    };
    reads.insert(reads.end(), std::begin(others), std::end(others));
    for (const Read &r : reads) {
        SCOPED_TRACE(r.name);
        show_page(r.page);
        expect_read_unsupported(r.button, r.display);
    }
    EXPECT_TRUE(sim_log().empty());
}

TEST_F(Pages, OpenWithTheirListsAndRangesAndUnknownValues)
{
    start(QUEUE_LPT, 0);
    const struct {
        const Setting *setting;
        UINT labels[3];
    } lists[] = {
        {&CMDSYS, {IDS_CMDSYS_0, IDS_CMDSYS_1, IDS_CMDSYS_3}},
        {&POWERSAVE, {IDS_POWERSAVE_2, IDS_POWERSAVE_1, IDS_POWERSAVE_0}},
    };
    for (const auto &list : lists) {
        SCOPED_TRACE(list.setting->name);
        show_page(list.setting->page);
        const std::vector<std::string> expected = {resource_string(list.labels[0]),
                                                   resource_string(list.labels[1]),
                                                   resource_string(list.labels[2])};
        EXPECT_EQ(gd::combo_items(item(list.setting->input)), expected);
        EXPECT_EQ(selection(*list.setting), 0);
        EXPECT_EQ(display(*list.setting), resource_string(IDS_PLACEHOLDER));
    }

    const struct {
        const Setting *setting;
        int spin;
    } numbers[] = {{&POWEROFF, IDC_P1_POWEROFF_SPIN}, {&AUTOSLEEP, IDC_P2_AUTOSLEEP_SPIN}};
    for (const auto &number : numbers) {
        const Setting &s = *number.setting;
        SCOPED_TRACE(s.name);
        show_page(s.page);
        EXPECT_EQ(shown(s.input), "0");
        EXPECT_EQ(display(s), resource_string(IDS_PLACEHOLDER));
        const LRESULT range = SendMessageA(item(number.spin), UDM_GETRANGE, 0, 0);
        EXPECT_EQ(LOWORD(range), 255);   // upper limit
        EXPECT_EQ(HIWORD(range), 0);     // lower limit

        // The arrows stop at the ends: one step past the end and one back
        // leaves the field one step inside.
        HWND field = item(s.input);
        const struct {
            const char *from;
            UINT past, back;
            const char *to;
        } steps[] = {{"255", VK_UP, VK_DOWN, "254"}, {"0", VK_DOWN, VK_UP, "1"}};
        for (const auto &step : steps) {
            ASSERT_TRUE(gd::set_text(field, step.from));
            gd::press_key(field, step.past);
            gd::press_key(field, step.back);
            EXPECT_TRUE(gd::wait_until([&] { return shown(s.input) != step.from; }, gd::WAIT_SHORT));
            EXPECT_EQ(shown(s.input), step.to);
        }
    }
    EXPECT_TRUE(sim_log().empty());
}

// ---- pictures of the two pages for the README -------------------------------------

TEST_F(Pages, ScreenshotsShowValuesReadFromThePrinter)
{
    start(QUEUE_USB, 0);
    read(POWEROFF);
    read(CMDSYS);
    EXPECT_EQ(display(POWEROFF), "60");
    EXPECT_EQ(display(CMDSYS), resource_string(IDS_CMDSYS_1));
    EXPECT_TRUE(gd::screenshot(main_window(), "page1-power"));

    show_page(1);
    read(AUTOSLEEP);
    PageTest::read(IDC_P2_SLEEPOFF_READ, IDC_P2_SLEEPOFF_SHOW);
    read(POWERSAVE);
    EXPECT_EQ(display(AUTOSLEEP), "30");
    EXPECT_EQ(shown(IDC_P2_SLEEPOFF_SHOW), resource_string(IDS_SLEEPOFF_FIRST + 3));
    EXPECT_EQ(display(POWERSAVE), resource_string(IDS_POWERSAVE_1));
    EXPECT_TRUE(gd::screenshot(main_window(), "page2-sleep"));
}

}  // namespace
