// A saved profile: every changeable setting but the PIN code, with the
// printer's device address and the time it was read, as JSON.
#ifndef VX318UT_CONSOLE_PROFILE_H
#define VX318UT_CONSOLE_PROFILE_H

#include <cstdint>
#include <string>

#include "console/setting_names.h"

enum { PROFILE_FORMAT_VERSION = 1 };

struct Profile {
    std::string address;
    std::string read_at;  // UTC, ISO 8601
    std::uint32_t number[SETTING_COUNT] = {};
    std::string devname;
};

// The settings a profile holds: all that can be changed but the PIN state,
// whose code cannot be read back.
bool in_profile(int setting);

std::string profile_json(const Profile &profile);

// Gives "" with the profile in *out, or a message that names the field at
// fault: an unknown format version, a missing, unknown or ill-typed field,
// or a value outside its rules.
std::string parse_profile(const std::string &text, Profile *out);

// Whether the printer's value of setting equals the profile's.
bool profile_value_equals(const Profile &profile, int setting, std::uint32_t number,
                          const std::string &text);

// The profile's value of setting as text, as set takes it.
std::string profile_value_text(const Profile &profile, int setting);

#endif
