#include "console/profile.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

bool in_profile(int setting)
{
    return setting != SETTING_PIN && setting != SETTING_ADDRESS;
}

std::string profile_json(const Profile &profile)
{
    json settings = json::object();
    for (int i = 0; i < SETTING_COUNT; ++i) {
        if (!in_profile(i))
            continue;
        if (i == SETTING_DEVNAME)
            settings[SETTING_NAMES[i].name] = profile.devname;
        else
            settings[SETTING_NAMES[i].name] = profile.number[i];
    }
    const json object = {{"format_version", PROFILE_FORMAT_VERSION},
                         {"address", profile.address},
                         {"read_at", profile.read_at},
                         {"settings", settings}};
    return object.dump(2) + "\n";
}

namespace {

std::string take_text(const json &object, const char *field, std::string *out)
{
    const auto it = object.find(field);
    if (it == object.end())
        return std::string(field) + ": missing";
    if (!it->is_string())
        return std::string(field) + ": must be a text";
    *out = it->get<std::string>();
    return "";
}

std::string take_setting(const json &settings, int setting, Profile *out)
{
    const std::string field = std::string("settings.") + SETTING_NAMES[setting].name;
    const auto it = settings.find(SETTING_NAMES[setting].name);
    if (it == settings.end())
        return field + ": missing";
    std::string text;
    if (setting == SETTING_DEVNAME) {
        if (!it->is_string())
            return field + ": must be a text";
        text = it->get<std::string>();
    } else {
        if (!it->is_number_integer())
            return field + ": must be a whole number";
        text = it->dump();
    }
    std::uint32_t number = 0;
    switch (check_setting_value(setting, text.c_str(), &number)) {
    case VALUE_OK:
        break;
    case VALUE_BAD_NUMBER:
        return field + ": " + text + " is not a whole number from 0 to 255";
    case VALUE_NOT_A_CHOICE:
        return field + ": " + text + " is not one of the setting's values";
    case VALUE_NAME_LENGTH:
        return field + ": must be 1 to 12 characters long";
    case VALUE_NAME_CHAR:
        return field + ": may hold only the ASCII characters from space to ~";
    case VALUE_NOT_ON_OFF:
    case VALUE_READ_ONLY:
        return field + ": cannot be in a profile";
    }
    if (setting == SETTING_DEVNAME)
        out->devname = text;
    else
        out->number[setting] = number;
    return "";
}

}  // namespace

std::string parse_profile(const std::string &text, Profile *out)
{
    const json object = json::parse(text, nullptr, false);
    if (object.is_discarded() || !object.is_object())
        return "the file is not a JSON object";
    const auto version = object.find("format_version");
    if (version == object.end())
        return "format_version: missing";
    if (!version->is_number_integer() || version->get<std::int64_t>() != PROFILE_FORMAT_VERSION)
        return "format_version: unknown version " + version->dump();
    for (const auto &item : object.items()) {
        if (item.key() != "format_version" && item.key() != "address" && item.key() != "read_at"
            && item.key() != "settings")
            return item.key() + ": unknown field";
    }
    Profile profile;
    std::string fault = take_text(object, "address", &profile.address);
    if (fault.empty())
        fault = take_text(object, "read_at", &profile.read_at);
    if (!fault.empty())
        return fault;
    const auto settings = object.find("settings");
    if (settings == object.end())
        return "settings: missing";
    if (!settings->is_object())
        return "settings: must be an object";
    for (const auto &item : settings->items()) {
        const int setting = setting_of(item.key().c_str());
        if (setting < 0 || !in_profile(setting))
            return "settings." + item.key() + ": unknown field";
    }
    for (int i = 0; i < SETTING_COUNT; ++i) {
        if (!in_profile(i))
            continue;
        fault = take_setting(*settings, i, &profile);
        if (!fault.empty())
            return fault;
    }
    *out = profile;
    return "";
}

bool profile_value_equals(const Profile &profile, int setting, std::uint32_t number,
                          const std::string &text)
{
    if (setting == SETTING_DEVNAME)
        return profile.devname == text;
    return profile.number[setting] == number;
}

std::string profile_value_text(const Profile &profile, int setting)
{
    if (setting == SETTING_DEVNAME)
        return profile.devname;
    return std::to_string(profile.number[setting]);
}
