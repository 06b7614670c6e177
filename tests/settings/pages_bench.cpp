// Figures of pages 1 and 2 against the simulated printer: how long the
// program takes to open filled and its opening read, how long each read
// button holds the window, and how far each change's dialog ends beyond the
// pauses its protocol mandates. It prints figures and checks only that each
// operation did its work; run it with scripts/run-bench.sh.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "resources/resource.h"
#include "tests/settings/page_e2e.h"

using namespace page_e2e;

namespace {

const int READS_PER_SETTING = 5;

double now_ms()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return 1000.0 * static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The pauses of a change, from the printer's side of the protocol.
long mandated_ms(const Setting &s, bool usb)
{
    const long before_commit = s.serial_before_commit > 0 && !usb ? s.serial_before_commit : 0;
    return (usb ? USB_WAIT : s.serial_after_set) + before_commit + s.at_end;
}

class Bench : public Pages, public ::testing::WithParamInterface<PortCase> {
protected:
    // From the click until the page has written the display again: the
    // display's text is read by a message that waits for the page's thread.
    double timed_read(const Setting &s)
    {
        EXPECT_TRUE(gd::set_text(item(s.display), "-"));
        const double start = now_ms();
        EXPECT_TRUE(gd::click(item(s.read)));
        while (display(s) == "-" && now_ms() - start < gd::WAIT_LONG)
            Sleep(0);
        return now_ms() - start;
    }

    // From the click until the progress dialog has ended, with the printer
    // clock's readings at both ends.
    double timed_change(const Setting &s, const Entry &entry, long *click_ms, long *end_ms)
    {
        enter(s, entry);
        *click_ms = sim_time();
        const double start = now_ms();
        EXPECT_TRUE(gd::click(item(s.send)));
        HWND progress = nullptr;
        while (!(progress = open_progress()) && now_ms() - start < gd::WAIT_LONG)
            Sleep(1);
        while (progress && IsWindow(progress) && IsWindowVisible(progress)
               && now_ms() - start < gd::WAIT_LONG)
            Sleep(1);
        const double total = now_ms() - start;
        *end_ms = sim_time();
        return total;
    }
};

TEST_P(Bench, ReadButtonsAndChanges)
{
    const PortCase &port = GetParam();
    start(port.queue, 0);
    for (const Setting *s : SETTINGS) {
        show_page(s->page);
        std::vector<double> times;
        for (int i = 0; i < READS_PER_SETTING; ++i)
            times.push_back(timed_read(*s));
        EXPECT_NE(display(*s), resource_string(IDS_PLACEHOLDER)) << s->name;
        std::sort(times.begin(), times.end());
        std::printf("read    %-8s %-10s median %6.1f ms  max %6.1f ms\n", port.name, s->name,
                    times[times.size() / 2], times.back());
    }
    for (const Setting *s : SETTINGS) {
        show_page(s->page);
        ASSERT_TRUE(sim_log_clear());
        long click = 0, end = 0;
        const double total = timed_change(*s, {"9", 1}, &click, &end);
        const std::vector<WireChunk> log = sim_log();
        ASSERT_FALSE(log.empty());
        const Box box = wait_box();
        expect_information(box, port.usb ? IDS_CHANGE_DONE : s->serial_done);
        close_box(box);
        // The last pause begins with the last bytes on the wire: the commit,
        // or the read-back's answer.
        const long mandated = mandated_ms(*s, port.usb);
        std::printf("change  %-8s %-10s %6.0f ms, of which pauses %5ld ms, beyond them %5.0f ms:"
                    " first byte %4ld ms after the click, dialog gone %4ld ms after the last pause\n",
                    port.name, s->name, total, mandated, total - mandated, log.front().time_ms - click,
                    end - (log.back().time_ms + s->at_end));
    }
    std::fflush(stdout);
}

// From the program's start until its main window is filled, and how long the
// opening read talked to the printer: its first byte out to its last byte
// back, on the wire log's clock.
TEST_P(Bench, OpeningRead)
{
    const PortCase &port = GetParam();
    keep_opening_log_ = true;
    ASSERT_TRUE(sim_log_clear());
    const double start_ms = now_ms();
    start(port.queue, 0);
    const double filled_ms = now_ms() - start_ms;
    const std::vector<WireChunk> log = sim_log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(display(POWEROFF), "60");
    std::printf("opening %-8s launch to filled window %6.0f ms, reads on the wire %5ld ms\n", port.name,
                filled_ms, log.back().time_ms - log.front().time_ms);
}

INSTANTIATE_TEST_SUITE_P(Port, Bench, ::testing::ValuesIn(PORTS), port_case_name);

}  // namespace
