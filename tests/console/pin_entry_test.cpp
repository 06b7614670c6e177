// The PIN code for pin=on: typed twice at a console, once from a pipe;
// a second entry that differs is refused, an input with no line at all is
// told from an empty code, and nothing is kept of a refusal.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include <windows.h>

#include "console/pin_entry.h"
#include "win32/app_state.h"

namespace {

struct Lines {
    std::vector<std::string> lines;
    size_t next = 0;
};

int scripted_line(void *context, char out[TEXT_MAX])
{
    Lines &l = *static_cast<Lines *>(context);
    if (l.next >= l.lines.size()) {
        out[0] = '\0';
        return 0;
    }
    lstrcpynA(out, l.lines[l.next++].c_str(), TEXT_MAX);
    return 1;
}

TEST(PinEntry, TypedTwiceOrPipedOnceAndCheckedByThePagesRules)
{
    const struct {
        const char *what;
        std::vector<std::string> lines;
        bool twice;
        PinEntry entry;
        size_t lines_read;
    } cases[] = {
        {"same twice", {"Qz93", "Qz93"}, true, PIN_ENTERED, 2},
        {"second differs", {"Qz93", "Qz94"}, true, PIN_MISMATCH, 2},
        {"second missing", {"Qz93"}, true, PIN_MISMATCH, 1},
        {"both empty", {"", ""}, true, PIN_BAD_LENGTH, 2},
        {"both too short", {"123", "123"}, true, PIN_BAD_LENGTH, 2},
        {"both bad character", {"12-34", "12-34"}, true, PIN_BAD_CHAR, 2},
        {"piped once", {"Qz93", "other"}, false, PIN_ENTERED, 1},
        {"piped an empty line", {""}, false, PIN_BAD_LENGTH, 1},
        {"piped nothing", {}, false, PIN_NONE, 0},
        {"typed nothing, the input ended", {}, true, PIN_NONE, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Lines lines{c.lines};
        char pin[TEXT_MAX];
        memset(pin, 'x', sizeof pin);
        EXPECT_EQ(take_pin_code(scripted_line, &lines, c.twice, pin), c.entry);
        EXPECT_EQ(lines.next, c.lines_read);
        if (c.entry == PIN_ENTERED) {
            EXPECT_STREQ(pin, c.lines[0].c_str());
        } else {
            // A refused code is wiped whole.
            EXPECT_EQ(std::string(pin, sizeof pin), std::string(sizeof pin, '\0'));
        }
    }
}

}  // namespace
