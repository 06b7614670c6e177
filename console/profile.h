// A profile: any of the changeable settings but the PIN code, optionally
// with the device address and the time the printer was read, as JSON.
#ifndef VX318UT_CONSOLE_PROFILE_H
#define VX318UT_CONSOLE_PROFILE_H

#include <cstdint>
#include <string>

#include "console/setting_names.h"

enum { PROFILE_FORMAT_VERSION = 1 };

// The format is flat: the object and its settings, with room for nothing
// deeper.
enum { PROFILE_DEPTH_MAX = 3 };

struct Profile {
    std::string address;  // "" when the profile holds none
    std::string read_at;  // UTC, ISO 8601; "" when none
    bool has[SETTING_COUNT] = {};
    std::uint32_t number[SETTING_COUNT] = {};
    std::string devname;  // in the system's code page
};

// The settings a profile may hold: all that can be changed but the PIN
// state, whose code cannot be read back.
bool in_profile(int setting);

// The profile as UTF-8 JSON, with the settings it has only.
std::string profile_json(const Profile &profile);

// Gives "" with the profile in *out, or a message that names the field at
// fault, or the line and column where the text stops being JSON. The text
// is the file's bytes: UTF-8, with or without a byte-order mark, or UTF-16
// with its mark. A field's value is never repeated in a message unless it
// is a number; a refused name is shown escaped.
std::string parse_profile(const std::string &bytes, Profile *out);

// Whether the printer's value of setting equals the profile's.
bool profile_value_equals(const Profile &profile, int setting, std::uint32_t number, const std::string &text);

// The profile's value of setting as text, as set takes it.
std::string profile_value_text(const Profile &profile, int setting);

// Now in UTC: ISO 8601 (2027-01-02T03:04:05Z), or compact for a file name
// (20270102T030405Z).
std::string utc_stamp(bool compact);

#endif
