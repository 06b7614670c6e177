#include "console/profile.h"

#include <ctime>
#include <mutex>

#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "console/text.h"

using nlohmann::json;

// Used both ways: profile_json leaves these two settings out, and take_settings refuses them as
// unknown fields.
bool in_profile(int setting)
{
    return setting != SETTING_PIN && setting != SETTING_ADDRESS;
}

std::string profile_json(const Profile &profile)
{
    json settings = json::object();
    for (int i = 0; i < SETTING_COUNT; ++i) {
        if (!in_profile(i) || !profile.has[i])
            continue;
        // A name is written only when the rules of names let it in, and
        // they take printable ASCII alone.
        if (i == SETTING_DEVNAME)
            settings[SETTING_ROWS[i].word] = profile.devname;
        else
            settings[SETTING_ROWS[i].word] = profile.number[i];
    }
    json object = {{"format_version", PROFILE_FORMAT_VERSION}, {"settings", settings}};
    if (!profile.address.empty())
        object["address"] = profile.address;
    if (!profile.read_at.empty())
        object["read_at"] = profile.read_at;
    return object.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

namespace {

// A field's name as a message may show it.
std::string shown_name(const std::string &name)
{
    const size_t MOST = 40;
    // Cut before escaping, so an escape sequence is never cut in two. The shown text can therefore
    // be longer than 40 characters.
    const std::string safe = escaped(name.substr(0, MOST));
    return name.size() > MOST ? safe + "..." : safe;
}

// UTF-16 as Windows PowerShell 5.1 writes it, with its byte-order mark,
// little- or big-endian. Gives 0 on an odd length or a lone surrogate.
int utf8_of_utf16(const std::string &bytes, bool big_endian, std::string *out)
{
    if (bytes.size() % 2 != 0)
        return 0;
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 2) {
        const unsigned char a = static_cast<unsigned char>(bytes[i]);
        const unsigned char b = static_cast<unsigned char>(bytes[i + 1]);
        unsigned long unit = big_endian ? (a << 8 | b) : (b << 8 | a);
        // A low surrogate is met here only without a high one before it, as a proper pair is
        // consumed whole below.
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return 0;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // The high surrogate is the last unit, so its other half is missing.
            if (i + 3 >= bytes.size())
                return 0;
            const unsigned char c = static_cast<unsigned char>(bytes[i + 2]);
            const unsigned char d = static_cast<unsigned char>(bytes[i + 3]);
            const unsigned long low = big_endian ? (c << 8 | d) : (d << 8 | c);
            if (low < 0xDC00 || low > 0xDFFF)
                return 0;
            // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            // Skips the low half; the loop's own step skips the high one.
            i += 2;
        }
        append_utf8(&text, unit);
    }
    *out = text;
    return 1;
}

// The file's bytes as UTF-8 text, or a fault.
std::string decode(const std::string &bytes, std::string *text)
{
    // The marks are stripped here, so the parsers get plain text. Bytes without a mark pass
    // unchanged and are taken as UTF-8.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        *text = bytes.substr(3);
        return "";
    }
    const bool little = bytes.compare(0, 2, "\xFF\xFE") == 0;
    if (little || bytes.compare(0, 2, "\xFE\xFF") == 0) {
        if (!utf8_of_utf16(bytes.substr(2), !little, text))
            return "the file is not valid UTF-16";
        return "";
    }
    *text = bytes;
    return "";
}

// A look at the whole text before it is built into values: how deep it
// nests, whether an object gives a name twice, and where it stops being
// JSON. Nothing here recurses, so no depth can exhaust the stack.
class Screen : public nlohmann::json_sax<json> {
public:
    const std::string &fault() const { return fault_; }

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t &) override { return value(); }
    bool string(string_t &) override { return value(); }
    bool binary(binary_t &) override { return value(); }
    bool start_object(std::size_t) override { return open(true); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_array() override { return close(); }
    bool key(string_t &name) override
    {
        // A key comes only inside an open object, so the stack is not empty. The name is kept as
        // well, since path needs it once something opens below it.
        Level &level = levels_.back();
        level.key = name;
        // Once the values are built a repeated name can no longer be seen, so it has to be caught
        // here.
        if (!level.keys.insert(name).second) {
            fault_ = path(name) + ": given twice";
            return false;
        }
        return true;
    }
    // Only the place is taken from the parser's message: the rest repeats
    // the text at fault.
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &error) override
    {
        const std::string what = error.what();
        const size_t at = what.find(" at line ");
        const size_t end = what.find(':', at == std::string::npos ? 0 : at);
        if (at == std::string::npos || end == std::string::npos)
            fault_ = "the file is not valid JSON";
        else
            fault_ = what.substr(at + 4, end - at - 4) + ": not valid JSON";
        return false;
    }

private:
    struct Level {
        bool object;
        std::string key;
        std::set<std::string> keys;
    };

    // Joins the current names of the outer levels with the last one. The innermost level is left
    // out, because its name is the one passed in: a second "cmdsys" inside "settings" gives
    // "settings.cmdsys".
    std::string path(const std::string &last) const
    {
        std::string where;
        for (size_t i = 0; i + 1 < levels_.size(); ++i)
            where += shown_name(levels_[i].key) + ".";
        return where + shown_name(last);
    }
    bool value() { return true; }
    bool open(bool object)
    {
        // Tested before the push, so the stack never holds more than PROFILE_DEPTH_MAX levels.
        // This also bounds the depth for json::parse, which runs only after Screen has accepted
        // the text.
        if (levels_.size() >= PROFILE_DEPTH_MAX) {
            fault_ = "the file nests deeper than " + std::to_string(PROFILE_DEPTH_MAX) + " levels";
            return false;
        }
        levels_.push_back({object, "", {}});
        return true;
    }
    bool close()
    {
        levels_.pop_back();
        return true;
    }

    std::string fault_;
    std::vector<Level> levels_;
};

// A JSON value's kind, for a message that must not repeat the value.
const char *kind_of(const json &value)
{
    if (value.is_string())
        return "a text";
    if (value.is_boolean())
        return "true or false";
    if (value.is_null())
        return "null";
    if (value.is_array())
        return "a list";
    if (value.is_object())
        return "an object";
    // A number written as 2.0 is held as floating point and so counts as a fraction, though its
    // value is whole.
    return value.is_number_float() ? "a fraction" : "a number";
}

std::string take_string_field(const json &object, const char *field, std::string *out)
{
    const auto it = object.find(field);
    if (it == object.end())
        return "";
    if (!it->is_string())
        return std::string(field) + ": must be a text, not " + kind_of(*it);
    *out = it->get<std::string>();
    return "";
}

std::string take_setting(const json &value, int setting, Profile *out)
{
    const std::string field = std::string("settings.") + SETTING_ROWS[setting].word;
    std::string text;
    if (setting == SETTING_DEVNAME) {
        if (!value.is_string())
            return field + ": must be a text, not " + kind_of(value);
        text = value.get<std::string>();
        // The rules below see the text only up to a zero byte.
        if (text.find('\0') != std::string::npos)
            return field + ": may hold only the ASCII characters from space to ~";
    } else {
        if (!value.is_number_integer())
            return field + ": must be a whole number, not " + kind_of(value);
        text = value.dump();
    }
    std::uint32_t number = 0;
    switch (check_setting_value(setting, text.c_str(), &number)) {
    case VALUE_OK:
        break;
    case VALUE_BAD_NUMBER:
        return field + ": " + text + " is not a whole number from 0 to 255";
    case VALUE_NOT_A_CHOICE:
        return field + ": " + text + " is not one of the setting's values: " + choice_list(setting);
    case VALUE_NAME_LENGTH:
        return field + ": must be 1 to 12 characters long";
    case VALUE_NAME_CHAR:
        return field + ": may hold only the ASCII characters from space to ~";
    case VALUE_NOT_ON_OFF:
    case VALUE_READ_ONLY:
        return field + ": cannot be in a profile";
    }
    out->has[setting] = true;
    if (setting == SETTING_DEVNAME)
        out->devname = text;
    else
        out->number[setting] = number;
    return "";
}

std::string take_settings(const json &settings, Profile *profile)
{
    for (const auto &item : settings.items()) {
        // A name with a zero byte in it is none of the settings, whatever
        // comes before that byte.
        const std::string &name = item.key();
        // setting_of reads up to the first zero byte, so "devname", a zero byte and more would
        // pass for devname without this test.
        const int setting = name.find('\0') == std::string::npos ? setting_of(name.c_str()) : -1;
        if (setting < 0 || !in_profile(setting))
            return "settings." + shown_name(name) + ": unknown field";
        const std::string fault = take_setting(item.value(), setting, profile);
        if (!fault.empty())
            return fault;
    }
    return "";
}

}  // namespace

std::string parse_profile(const std::string &bytes, Profile *out)
{
    std::string text;
    std::string fault = decode(bytes, &text);
    if (!fault.empty())
        return fault;
    Screen screen;
    if (!json::sax_parse(text, &screen))
        return screen.fault().empty() ? "the file is not valid JSON" : screen.fault();
    const json object = json::parse(text, nullptr, false);
    if (object.is_discarded() || !object.is_object())
        return "the file is not a JSON object";
    const auto version = object.find("format_version");
    if (version == object.end())
        return "format_version: missing";
    if (!version->is_number_integer())
        return std::string("format_version: must be a whole number, not ") + kind_of(*version);
    if (version->get<std::int64_t>() != PROFILE_FORMAT_VERSION)
        return "format_version: unknown version " + version->dump();
    for (const auto &item : object.items()) {
        if (item.key() != "format_version" && item.key() != "address" && item.key() != "read_at"
            && item.key() != "settings")
            return shown_name(item.key()) + ": unknown field";
    }
    Profile profile;
    fault = take_string_field(object, "address", &profile.address);
    if (fault.empty())
        fault = take_string_field(object, "read_at", &profile.read_at);
    if (!fault.empty())
        return fault;
    const auto settings = object.find("settings");
    if (settings == object.end())
        return "settings: missing";
    if (!settings->is_object())
        return std::string("settings: must be an object, not ") + kind_of(*settings);
    // With nothing to compare, diff would call a printer that is switched
    // off compliant without asking it anything.
    if (settings->empty())
        return "settings: holds no setting";
    fault = take_settings(*settings, &profile);
    if (!fault.empty())
        return fault;
    *out = profile;
    return "";
}

// Compares a device name by text alone and any other setting by number alone; the argument that
// does not apply is ignored. Whether the profile holds the setting at all is for the caller to ask
// through has.
bool profile_value_equals(const Profile &profile, int setting, std::uint32_t number, const std::string &text)
{
    if (setting == SETTING_DEVNAME)
        return profile.devname == text;
    return profile.number[setting] == number;
}

// Gives the value in the form in which it can be shown. Like profile_value_equals, it does not
// look at has.
std::string profile_value_text(const Profile &profile, int setting)
{
    if (setting == SETTING_DEVNAME)
        return profile.devname;
    return std::to_string(profile.number[setting]);
}

std::string utc_stamp(bool compact)
{
    // gmtime's result is shared by every thread of a run in parallel.
    static std::mutex gmtime_lock;
    std::lock_guard<std::mutex> hold(gmtime_lock);
    const std::time_t now = std::time(nullptr);
    const std::tm *utc = std::gmtime(&now);
    char stamp[32] = "";
    if (utc)
        std::strftime(stamp, sizeof stamp, compact ? "%Y%m%dT%H%M%SZ" : "%Y-%m-%dT%H:%M:%SZ", utc);
    return stamp;
}
