// Discoverability and the device address read and changed through page 4,
// against the simulated printer, on every kind of queue port.
#include "resources/resource.h"
#include "tests/settings/page_e2e.h"

using namespace page_e2e;

namespace {

const char READ_SHARED[] = "550D88";
const char SET_SHARED[] = "550D08";

class Page4 : public PageTest {
protected:
    void start(const char *queue) { PageTest::start(queue, 3); }

    void send_flag(int index)
    {
        ASSERT_TRUE(gd::choose_combo_item(item(IDC_P4_FIND_COMBO), index));
        ASSERT_TRUE(gd::click(item(IDC_P4_FIND_SEND)));
    }

    void expect_flag_shown(int flag)
    {
        EXPECT_EQ(shown(IDC_P4_FIND_SHOW), resource_string(flag == 0 ? IDS_FIND_0 : IDS_FIND_1));
        EXPECT_EQ(gd::combo_selection(item(IDC_P4_FIND_COMBO)), flag);
    }
};

// ---- every port kind that reaches the printer --------------------------------

class Page4Ports : public Page4, public ::testing::WithParamInterface<PortCase> {
protected:
    void SetUp() override
    {
        Page4::SetUp();
        start(GetParam().queue);
    }
};

struct FlagChange {
    int stored;     // the shared byte before
    int flag;       // the flag sent, which is also its place in the list
    const char *set;
    int stored_after;
};

// The power save mode is read first and sent back with the new flag; a
// serial change rests 3.5 s after its commit.
TEST_P(Page4Ports, FlagChangeKeepsThePowerSaveMode)
{
    const FlagChange changes[] = {
        {5, 0, "550D0802", 2},
        {1, 1, "550D0804", 4},
    };
    for (const FlagChange &change : changes) {
        SCOPED_TRACE(change.set);
        ASSERT_TRUE(sim_set("shared", change.stored));
        ASSERT_TRUE(sim_set("commits", 0));
        ASSERT_TRUE(sim_log_clear());
        send_flag(change.flag);
        const long ended = follow_change(IDC_PROGRESS_DEVICEFIND);

        expect_flag_shown(change.flag);
        EXPECT_EQ(sim_get_number("shared"), change.stored_after);
        EXPECT_EQ(sim_get_number("commits"), 1);
        expect_queue_restored();

        const std::vector<WireChunk> log = sim_log();
        const std::string head = std::string(STATUS) + MODE;
        const std::string trace =
            is_usb() ? head + VERSION_QUERY + GATE_QUERY + head + READ_SHARED + change.set + head + READ_SHARED
                        + COMMIT
                  : head + READ_SHARED + change.set + READ_SHARED + COMMIT;
        EXPECT_EQ(sim_hex_to_printer(log), trace);
        const long commit = sim_time_of(log, COMMIT);
        const long rest = is_usb() ? COMMIT_WAIT : COMMIT_WAIT + 500;
        EXPECT_GE(ended - commit, rest - EARLY);
        EXPECT_LE(ended - commit, rest + LATE);
    }
}

TEST_P(Page4Ports, UnreadablePowerSaveModeStopsTheChangeAndFreesThePort)
{
    ASSERT_TRUE(sim_set("shared", 4));
    ASSERT_TRUE(sim_fault("noreply shared"));
    send_flag(0);
    const Box box = wait_box();
    expect_error(box, IDS_ERR_STATUS);
    close_box(box);
    EXPECT_TRUE(shown_soon(IDC_P4_FIND_SHOW, resource_string(IDS_PLACEHOLDER))) << shown(IDC_P4_FIND_SHOW);
    EXPECT_TRUE(no_box_for(500));
    EXPECT_EQ(sim_count(sim_log(), SET_SHARED), 0);
    EXPECT_EQ(sim_get_number("shared"), 4);
    EXPECT_EQ(sim_get_number("commits"), 0);
    expect_queue_restored();

    // The next operation opens the port again and reads.
    ASSERT_TRUE(sim_fault("noreply shared off"));
    read_button(IDC_P4_FIND_READ, IDC_P4_FIND_SHOW);
    wait_shown_again(IDC_P4_FIND_SHOW);
    expect_flag_shown(1);
    EXPECT_TRUE(no_box_for(500));
}

TEST_P(Page4Ports, FlagReadShowsAndSelectsItsLabel)
{
    for (const int stored : {4, 2, 3, 0}) {
        SCOPED_TRACE(stored);
        ASSERT_TRUE(sim_set("shared", stored));
        read_button(IDC_P4_FIND_READ, IDC_P4_FIND_SHOW);
        wait_shown_again(IDC_P4_FIND_SHOW);
        expect_flag_shown(stored > 2 ? 1 : 0);
    }
    EXPECT_TRUE(no_box_for(500));
    EXPECT_EQ(sim_count(sim_log(), READ_SHARED), 4);
    expect_queue_restored();
}

// The reply in the order it came; a failed read shows the placeholder in
// place of an address shown before. A plain COM queue points at "FILE:" for
// the read and has its port back after it.
TEST_P(Page4Ports, AddressReadShowsTheReplyOrThePlaceholder)
{
    ASSERT_TRUE(sim_set("address", "00 80 0A FF 12 C3"));
    read_button(IDC_P4_ADDRESS_READ, IDC_P4_ADDRESS_SHOW);
    wait_shown_again(IDC_P4_ADDRESS_SHOW);
    EXPECT_EQ(shown(IDC_P4_ADDRESS_SHOW), "00:80:0A:FF:12:C3");
    EXPECT_TRUE(no_box_for(500));

    ASSERT_TRUE(sim_fault("noreply address"));
    expect_read_fails(IDC_P4_ADDRESS_READ);
    EXPECT_TRUE(shown_soon(IDC_P4_ADDRESS_SHOW, resource_string(IDS_PLACEHOLDER)))
        << shown(IDC_P4_ADDRESS_SHOW);
}

TEST_P(Page4Ports, FailedFlagReadShowsThePlaceholderAndLeavesTheList)
{
    ASSERT_TRUE(sim_set("shared", 4));
    read_button(IDC_P4_FIND_READ, IDC_P4_FIND_SHOW);
    wait_shown_again(IDC_P4_FIND_SHOW);
    expect_flag_shown(1);

    ASSERT_TRUE(sim_fault("noreply shared"));
    expect_read_fails(IDC_P4_FIND_READ);
    EXPECT_TRUE(shown_soon(IDC_P4_FIND_SHOW, resource_string(IDS_PLACEHOLDER))) << shown(IDC_P4_FIND_SHOW);
    EXPECT_EQ(gd::combo_selection(item(IDC_P4_FIND_COMBO)), 1);
}

INSTANTIATE_TEST_SUITE_P(Queue, Page4Ports, ::testing::ValuesIn(PORTS), port_case_name);

// The picture of the README: the page with values read from the printer.
class Page4Usb : public Page4 {
protected:
    void SetUp() override
    {
        Page4::SetUp();
        start(QUEUE_USB);
    }
};

// The port library giving fewer bytes than asked for is a failed read: its
// message and the placeholder, never bytes that did not come. The read
// after it takes its own reply whole.
TEST_F(Page4Usb, ShortAddressReplyIsAFailedRead)
{
    ASSERT_TRUE(sim_set("address", "00 80 0A FF 12 C3"));
    ASSERT_TRUE(sim_fault("readback address 00800A"));
    ASSERT_TRUE(gd::set_text(item(IDC_P4_ADDRESS_SHOW), "-"));
    expect_read_fails(IDC_P4_ADDRESS_READ);
    wait_shown_again(IDC_P4_ADDRESS_SHOW);
    EXPECT_EQ(shown(IDC_P4_ADDRESS_SHOW), resource_string(IDS_PLACEHOLDER));

    ASSERT_TRUE(sim_fault("readback address off"));
    read(IDC_P4_ADDRESS_READ, IDC_P4_ADDRESS_SHOW);
    EXPECT_EQ(shown(IDC_P4_ADDRESS_SHOW), "00:80:0A:FF:12:C3");
    EXPECT_TRUE(no_box_for(500));
}

// A printer that goes on talking after a failed read is given up by the
// read that waits for it to fall quiet, and by that read only: once it is
// quiet, the next read asks it again rather than failing for the rest of
// the run.
TEST_F(Page4Usb, PrinterGivenUpByOneReadIsAskedAgainByTheNext)
{
    // Every reply in pieces 300 ms apart: the status block outlasts its
    // budget, and its tail keeps the line busy longer than a drain waits.
    std::string points = "1";
    for (int at = 2; at < 32; ++at)
        points += "," + std::to_string(at);
    ASSERT_TRUE(sim_fault("split " + points + " 300"));
    expect_read_fails(IDC_P4_ADDRESS_READ);
    expect_read_fails(IDC_P4_ADDRESS_READ);

    ASSERT_TRUE(sim_reset());
    ASSERT_TRUE(sim_set("address", "00 80 0A FF 12 C3"));
    read(IDC_P4_ADDRESS_READ, IDC_P4_ADDRESS_SHOW);
    EXPECT_EQ(shown(IDC_P4_ADDRESS_SHOW), "00:80:0A:FF:12:C3");
    EXPECT_TRUE(no_box_for(500));
}

TEST_F(Page4Usb, ShowsTheValuesReadFromThePrinter)
{
    ASSERT_TRUE(sim_set("shared", 4));
    ASSERT_TRUE(sim_set("address", "00 80 0A FF 12 C3"));
    read_button(IDC_P4_FIND_READ, IDC_P4_FIND_SHOW);
    wait_shown_again(IDC_P4_FIND_SHOW);
    expect_flag_shown(1);
    read_button(IDC_P4_ADDRESS_READ, IDC_P4_ADDRESS_SHOW);
    wait_shown_again(IDC_P4_ADDRESS_SHOW);
    EXPECT_EQ(shown(IDC_P4_ADDRESS_SHOW), "00:80:0A:FF:12:C3");
    EXPECT_TRUE(gd::screenshot(main_window(), "page4"));
}

}  // namespace
