// The requests the session takes: what a front end puts in them and what
// is left of a PIN code once one ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "session/requests.h"
#include "session/settings_table.h"

namespace {

TEST(ChangeRequest, WipesTheNameAndThePinCodeWhenItEnds)
{
    alignas(ChangeRequest) unsigned char storage[sizeof(ChangeRequest)];
    ChangeRequest *request = new (storage) ChangeRequest(SETTING_PIN);
    ASSERT_TRUE(set_request_text(request->pin_code, "Ab12cd"));
    ASSERT_TRUE(set_request_text(request->text, "Front Desk 1"));
    const std::size_t code_at = static_cast<std::size_t>(reinterpret_cast<unsigned char *>(request->pin_code) - storage);
    const std::size_t text_at = static_cast<std::size_t>(reinterpret_cast<unsigned char *>(request->text) - storage);
    request->~ChangeRequest();
    EXPECT_TRUE(std::all_of(storage + code_at, storage + code_at + SESSION_TEXT_SIZE, [](unsigned char b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(storage + text_at, storage + text_at + SESSION_TEXT_SIZE, [](unsigned char b) { return b == 0; }));
}

TEST(ChangeRequest, TakesATextOnlyWhole)
{
    ChangeRequest request(SETTING_DEVNAME);
    const std::string longest(SESSION_TEXT_SIZE - 1, 'n');
    EXPECT_TRUE(set_request_text(request.text, longest.c_str()));
    EXPECT_EQ(request.text, longest);
    EXPECT_FALSE(set_request_text(request.text, (longest + "n").c_str()));
    EXPECT_EQ(request.text[0], '\0');
}

// The console names each setting by its row; no two share a name.
TEST(SettingsTable, NamesEverySettingOnce)
{
    for (int i = 0; i < SETTING_COUNT; ++i) {
        for (int j = i + 1; j < SETTING_COUNT; ++j)
            EXPECT_STRNE(SETTING_ROWS[i].word, SETTING_ROWS[j].word);
        EXPECT_EQ(&setting_row(static_cast<SettingId>(i)), &SETTING_ROWS[i]);
    }
}

}  // namespace
