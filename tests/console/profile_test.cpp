// Profiles: what save writes reads back the same, and every fault in a
// profile is refused with the field it lies in.
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "console/profile.h"

namespace {

using nlohmann::json;

json good_profile()
{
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
    EXPECT_EQ(json::parse(profile_json(read)), good_profile());
    EXPECT_FALSE(in_profile(SETTING_PIN));
    EXPECT_FALSE(in_profile(SETTING_ADDRESS));
}

struct Fault {
    const char *what;
    std::function<void(json &)> spoil;
    const char *message_begins;
};

TEST(Profile, FaultsAreRefusedNamingTheField)
{
    const Fault faults[] = {
        {"unknown version", [](json &p) { p["format_version"] = 2; }, "format_version: unknown version 2"},
        {"version as text", [](json &p) { p["format_version"] = "1"; }, "format_version: unknown version"},
        {"no version", [](json &p) { p.erase("format_version"); }, "format_version: missing"},
        {"no address", [](json &p) { p.erase("address"); }, "address: missing"},
        {"address as number", [](json &p) { p["address"] = 5; }, "address: must be a text"},
        {"no time", [](json &p) { p.erase("read_at"); }, "read_at: missing"},
        {"no settings", [](json &p) { p.erase("settings"); }, "settings: missing"},
        {"settings as list", [](json &p) { p["settings"] = json::array(); }, "settings: must be an object"},
        {"unknown top field", [](json &p) { p["colour"] = 1; }, "colour: unknown field"},
        {"missing setting", [](json &p) { p["settings"].erase("cmdsys"); }, "settings.cmdsys: missing"},
        {"pin in a profile", [](json &p) { p["settings"]["pin"] = true; }, "settings.pin: unknown field"},
        {"unknown setting", [](json &p) { p["settings"]["volume"] = 3; }, "settings.volume: unknown field"},
        {"number as text", [](json &p) { p["settings"]["poweroff"] = "60"; }, "settings.poweroff: must be a whole number"},
        {"fraction", [](json &p) { p["settings"]["autosleep"] = 1.5; }, "settings.autosleep: must be a whole number"},
        {"too large", [](json &p) { p["settings"]["poweroff"] = 256; }, "settings.poweroff: 256 is not"},
        {"negative", [](json &p) { p["settings"]["autosleep"] = -1; }, "settings.autosleep: -1 is not"},
        {"not a choice", [](json &p) { p["settings"]["cmdsys"] = 2; }, "settings.cmdsys: 2 is not one"},
        {"name too long", [](json &p) { p["settings"]["devname"] = "Thirteen char"; }, "settings.devname: must be 1 to 12"},
        {"name as number", [](json &p) { p["settings"]["devname"] = 7; }, "settings.devname: must be a text"},
    };
    for (const Fault &f : faults) {
        SCOPED_TRACE(f.what);
        json spoiled = good_profile();
        f.spoil(spoiled);
        Profile read;
        const std::string message = parse_profile(spoiled.dump(), &read);
        EXPECT_EQ(message.rfind(f.message_begins, 0), 0u) << message;
    }
    Profile read;
    EXPECT_EQ(parse_profile("{\"format_version\": 1,", &read), "the file is not a JSON object");
    EXPECT_EQ(parse_profile("[1]", &read), "the file is not a JSON object");
}

}  // namespace
