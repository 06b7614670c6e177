// A queue name is taken only when exactly one whole queue of the driver
// bears it: never the first of two, never one whose name was not kept whole.
#include <gtest/gtest.h>

#include "win32/queues.h"

namespace {

const char DRIVER[] = "Quillon VX-318";
const char TOKYO[] = "\xE6\x9D\xB1\xE4\xBA\xAC \xE3\x83\xAC\xE3\x82\xB8";  // 東京 レジ

TEST(QueueMatch, OnlyOneWholeQueueOfTheDriverIsTaken)
{
    const std::vector<SpoolerQueue> queues = {
        {"Office Laser", "Generic Laser", "COM6:", true},
        {TOKYO, DRIVER, "COM12:", true},
        {"Twice", DRIVER, "USB001", true},
        {"Twice", DRIVER, "USB002", true},
        {"Cut", DRIVER, "USB003", false},
        {"VX-318 USB", DRIVER, "USB001", true},
    };
    const struct {
        const char *name;
        QueueMatch match;
        size_t index;
    } cases[] = {
        {TOKYO, MATCH_ONE, 1},
        {"VX-318 USB", MATCH_ONE, 5},
        {"Twice", MATCH_MANY, 0},
        {"Cut", MATCH_NONE, 0},
        {"Office Laser", MATCH_NONE, 0},
        {"vx-318 usb", MATCH_NONE, 0},
        {"?? ??", MATCH_NONE, 0},
        {"", MATCH_NONE, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        size_t index = 99;
        EXPECT_EQ(c.match, match_driver_queue(queues, c.name, &index));
        if (c.match == MATCH_ONE) {
            EXPECT_EQ(c.index, index);
        }
    }
}

}  // namespace
