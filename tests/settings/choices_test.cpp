#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "win32/app_state.h"
#include "win32/port_redirect.h"
#include "window/sleep_off.h"

namespace {

char g_labels[SLEEP_OFF_CHOICES][TEXT_MAX];

void fill_labels(const char *const labels[SLEEP_OFF_CHOICES])
{
    for (int i = 0; i < SLEEP_OFF_CHOICES; ++i)
        std::strcpy(g_labels[i], labels[i]);
}

TEST(SleepOffChoices, LookupsTakeTheFirstMatchAndFindNothingOutsideTheTable)
{
    // Two records share a label and two a value, so "first" is visible.
    const char *const labels[SLEEP_OFF_CHOICES] = {"Never", "1 h", "3 h", "6 h", "18 h",
                                                   "36 h", "1 h", "72 h", "Always"};
    const std::uint32_t values[SLEEP_OFF_CHOICES] = {0, 1, 3, 6, 18, 36, 54, 18, 255};
    fill_labels(labels);

    const struct {
        const char *label;
        int found;
        DWORD value;
    } by_label[] = {{"1 h", 1, 1}, {"Always", 1, 255}, {"Never", 1, 0}, {"1 H", 0, 0}, {"", 0, 0}};
    for (const auto &c : by_label) {
        SCOPED_TRACE(c.label);
        DWORD value = 12345;
        EXPECT_EQ(sleep_off_value_of(g_labels, values, c.label, &value), c.found);
        EXPECT_EQ(value, c.found ? c.value : 12345u);
    }

    const struct {
        DWORD value;
        const char *label;
    } by_value[] = {{18, "18 h"}, {255, "Always"}, {0, "Never"}, {2, nullptr}, {300, nullptr}};
    for (const auto &c : by_value) {
        SCOPED_TRACE(c.value);
        const char *label = sleep_off_label_of(g_labels, values, c.value);
        if (c.label == nullptr)
            EXPECT_EQ(label, nullptr);
        else
            EXPECT_STREQ(label, c.label);
    }
}

TEST(QueuePort, WindowsNinetyFiveFamilyIsNeverSwitched)
{
    g_app.platform = 1;
    // The same unknown queue name gives 1 on platform 1 and 0 on platform 2, so the platform alone
    // decides the result.
    EXPECT_EQ(set_queue_port("No such queue", "FILE:"), 1);
    g_app.platform = 2;
    EXPECT_EQ(set_queue_port("No such queue", "FILE:"), 0);
}

}  // namespace
