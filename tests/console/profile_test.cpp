// Profiles: what save writes reads back the same, a profile may hold any
// of the settings, and every fault in one is refused with the field it
// lies in or the place where the text stops being JSON.
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "console/profile.h"

namespace {

using nlohmann::json;

// Gives parse_profile texts and raw bytes and checks either the Profile it fills or the refusal it
// returns, where an empty string means success. good_profile is the common starting point: one
// test sends it through parse_profile and profile_json and expects it back, another spoils a new
// copy for each fault. Faults that a json object cannot hold, such as a name given twice or text
// cut short, are written out as strings instead.
json good_profile()
{
    // nlohmann::json makes a braced list an object when each element is a pair that begins with a
    // string; otherwise it becomes an array.
    return {{"format_version", 1},
            {"address", "00:1B:2C:3D:4E:5F"},
            {"read_at", "2026-12-16T03:00:00Z"},
            {"settings",
             {{"poweroff", 60}, {"cmdsys", 1}, {"autosleep", 30}, {"autosleep_off", 6},
              {"powersave", 2}, {"devname", "Desk 7"}, {"devicefind", 1}}}};
}

TEST(Profile, WhatIsWrittenReadsBackTheSame)
{
    Profile read;
    ASSERT_EQ(parse_profile(good_profile().dump(), &read), "");
    EXPECT_EQ(read.address, "00:1B:2C:3D:4E:5F");
    EXPECT_EQ(read.number[SETTING_POWERSAVE], 2u);
    EXPECT_EQ(read.devname, "Desk 7");
    // Both sides are compared as parsed values, so the order of fields and the spacing that
    // profile_json chooses do not matter.
    EXPECT_EQ(json::parse(profile_json(read)), good_profile());
    // The address is a field beside "settings", not one of the settings, and the PIN has no place
    // in a profile at all.
    EXPECT_FALSE(in_profile(SETTING_PIN));
    EXPECT_FALSE(in_profile(SETTING_ADDRESS));
}

// A fleet's profile names no printer: it holds the settings it sets.
TEST(Profile, APartialProfileHoldsOnlyItsSettings)
{
    Profile read;
    ASSERT_EQ(parse_profile(R"({"format_version":1,"settings":{"poweroff":30,"devicefind":0}})", &read), "");
    const bool expected[SETTING_COUNT] = {true, false, false, false, false, false, false, true, false};
    for (int i = 0; i < SETTING_COUNT; ++i)
        EXPECT_EQ(read.has[i], expected[i]) << SETTING_ROWS[i].word;
    EXPECT_EQ(read.number[SETTING_POWEROFF], 30u);
    EXPECT_EQ(json::parse(profile_json(read)),
              (json{{"format_version", 1}, {"settings", {{"poweroff", 30}, {"devicefind", 0}}}}));
}

// What Windows PowerShell 5.1 and Notepad write.
TEST(Profile, ByteOrderMarksAndUtf16AreRead)
{
    // Plain ASCII, so each character becomes one UTF-16 unit with a zero high byte: "{" is 7B 00
    // in little-endian order and 00 7B in big-endian.
    const std::string text = R"({"format_version":1,"settings":{"autosleep":17}})";
    std::string le = "\xFF\xFE";
    std::string be = "\xFE\xFF";
    for (const char c : text) {
        le += c;
        le += '\0';
        be += '\0';
        be += c;
    }
    const struct {
        const char *what;
        std::string bytes;
    } cases[] = {{"UTF-8 with mark", "\xEF\xBB\xBF" + text}, {"UTF-16 LE", le}, {"UTF-16 BE", be}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Profile read;
        ASSERT_EQ(parse_profile(c.bytes, &read), "");
        EXPECT_TRUE(read.has[SETTING_AUTOSLEEP]);
        EXPECT_EQ(read.number[SETTING_AUTOSLEEP], 17u);
    }
    Profile read;
    // Without its last byte the text ends in half a unit, and it is refused rather than read
    // without its final brace.
    EXPECT_EQ(parse_profile(le.substr(0, le.size() - 1), &read), "the file is not valid UTF-16");
}

// spoil changes one thing in a copy of the good profile. message_begins is only the start of the
// expected refusal, so a row can leave out the rest of a long message.
struct Fault {
    const char *what;
    std::function<void(json &)> spoil;
    const char *message_begins;
};

TEST(Profile, FaultsAreRefusedNamingTheField)
{
    // 1.0 is dumped with its decimal point and so counts as a fraction, although its value is
    // whole. 256 is one above the limit and "Thirteen char" is 13 characters where 12 are allowed.
    // The name that is not ASCII must still be valid UTF-8, because dump throws on anything else.
    const Fault faults[] = {
        {"unknown version", [](json &p) { p["format_version"] = 2; }, "format_version: unknown version 2"},
        {"version as text", [](json &p) { p["format_version"] = "1"; }, "format_version: must be a whole number, not a text"},
        {"no version", [](json &p) { p.erase("format_version"); }, "format_version: missing"},
        {"version as fraction", [](json &p) { p["format_version"] = 1.0; }, "format_version: must be a whole number, not a fraction"},
        {"address as number", [](json &p) { p["address"] = 5; }, "address: must be a text, not a number"},
        {"no settings", [](json &p) { p.erase("settings"); }, "settings: missing"},
        {"settings as list", [](json &p) { p["settings"] = json::array(); }, "settings: must be an object, not a list"},
        {"no setting at all", [](json &p) { p["settings"] = json::object(); }, "settings: holds no setting"},
        {"unknown top field", [](json &p) { p["colour"] = 1; }, "colour: unknown field"},
        {"pin in a profile", [](json &p) { p["settings"]["pin"] = true; }, "settings.pin: unknown field"},
        {"unknown setting", [](json &p) { p["settings"]["volume"] = 3; }, "settings.volume: unknown field"},
        {"control bytes in a name", [](json &p) { p["settings"]["a\nb"] = 3; }, "settings.a\\x0ab: unknown field"},
        {"number as text", [](json &p) { p["settings"]["poweroff"] = "pin 1234"; }, "settings.poweroff: must be a whole number, not a text"},
        {"fraction", [](json &p) { p["settings"]["autosleep"] = 1.5; }, "settings.autosleep: must be a whole number, not a fraction"},
        {"too large", [](json &p) { p["settings"]["poweroff"] = 256; }, "settings.poweroff: 256 is not a whole number from 0 to 255"},
        {"negative", [](json &p) { p["settings"]["autosleep"] = -1; }, "settings.autosleep: -1 is not"},
        {"not a choice", [](json &p) { p["settings"]["cmdsys"] = 2; }, "settings.cmdsys: 2 is not one of the setting's values: 0, 1, 3"},
        {"name too long", [](json &p) { p["settings"]["devname"] = "Thirteen char"; }, "settings.devname: must be 1 to 12"},
        {"name not ASCII", [](json &p) { p["settings"]["devname"] = "Caf\xC3\xA9"; }, "settings.devname: may hold only"},
        {"name as number", [](json &p) { p["settings"]["devname"] = 7; }, "settings.devname: must be a text, not a number"},
        {"name as list", [](json &p) { p["settings"]["devname"] = json::array({"x"}); }, "settings.devname: must be a text, not a list"},
    };
    for (const Fault &f : faults) {
        SCOPED_TRACE(f.what);
        json spoiled = good_profile();
        f.spoil(spoiled);
        Profile read;
        const std::string message = parse_profile(spoiled.dump(), &read);
        // rfind with position 0 tries only the start of the message, so this is a "begins with"
        // test; on a mismatch it gives npos and the full message is printed.
        EXPECT_EQ(message.rfind(f.message_begins, 0), 0u) << message;
    }
}

// Texts no JSON writer makes: where they break, how deep they go, names
// given twice.
TEST(Profile, HostileTextsAreRefusedBeforeAnyValueIsBuilt)
{
    // The brackets balance, so the depth alone is at fault. A good profile nests two deep, the
    // outer object and its settings.
    const std::string deep = std::string(500000, '[') + std::string(500000, ']');
    const struct {
        const char *what;
        std::string text;
        const char *message;
    } cases[] = {
        {"cut short", "{\"format_version\": 1,", "line 1, column 22: not valid JSON"},
        {"on a later line", "{\n  \"format_version\": 1,\n  \"settings\": {\"poweroff\": 3x}\n}",
         "line 3, column 29: not valid JSON"},
        {"not an object", "[1]", "the file is not a JSON object"},
        {"nested half a million deep", "{\"format_version\": " + deep + "}", "the file nests deeper than 3 levels"},
        {"deep at the top", deep, "the file nests deeper than 3 levels"},
        {"a setting twice", R"({"format_version":1,"settings":{"poweroff":1,"poweroff":2}})",
         "settings.poweroff: given twice"},
        {"a field twice", R"({"format_version":1,"format_version":1,"settings":{}})", "format_version: given twice"},
        // A zero byte would end the name where the rules and the printer
        // look, and let a setting be given twice under two names.
        {"a zero byte in the device name", R"({"format_version":1,"settings":{"devname":"AB\u0000CD"}})",
         "settings.devname: may hold only the ASCII characters from space to ~"},
        {"a setting's name and a zero byte", R"({"format_version":1,"settings":{"poweroff":1,"poweroff\u0000x":2}})",
         "settings.poweroff\\x00x: unknown field"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Profile read;
        // Here the whole message must match, which also fixes the reported position.
        EXPECT_EQ(parse_profile(c.text, &read), c.message);
    }
}

}  // namespace
