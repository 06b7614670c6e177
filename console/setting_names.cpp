#include "console/setting_names.h"

#include <cstring>

#include "core/choices.h"
#include "core/input_rules.h"

int setting_of(const char *name)
{
    for (int i = 0; i < SETTING_COUNT; ++i) {
        if (std::strcmp(SETTING_ROWS[i].word, name) == 0)
            return i;
    }
    return -1;
}

ValueVerdict check_setting_value(int setting, const char *text, std::uint32_t *number)
{
    const SettingRow &s = SETTING_ROWS[setting];
    switch (s.kind) {
    case KIND_NUMBER:
        return parse_byte_number(text, number) ? VALUE_OK : VALUE_BAD_NUMBER;
    case KIND_CHOICE: {
        std::uint32_t value = 0;
        if (!parse_byte_number(text, &value))
            return VALUE_BAD_NUMBER;
        if (choice_entry(s.choices, s.choice_count, value) < 0)
            return VALUE_NOT_A_CHOICE;
        *number = value;
        return VALUE_OK;
    }
    case KIND_NAME:
        switch (check_device_name(text)) {
        case TEXT_OK:
            return VALUE_OK;
        case TEXT_BAD_LENGTH:
            return VALUE_NAME_LENGTH;
        case TEXT_BAD_CHAR:
            return VALUE_NAME_CHAR;
        }
        return VALUE_NAME_CHAR;
    case KIND_PIN:
        if (std::strcmp(text, "on") == 0) {
            *number = 0;
            return VALUE_OK;
        }
        if (std::strcmp(text, "off") == 0) {
            *number = 1;
            return VALUE_OK;
        }
        return VALUE_NOT_ON_OFF;
    case KIND_ADDRESS:
        break;
    }
    return VALUE_READ_ONLY;
}

std::string choice_list(int setting)
{
    const SettingRow &s = SETTING_ROWS[setting];
    std::string list;
    for (int i = 0; i < s.choice_count; ++i)
        list += (i == 0 ? "" : ", ") + std::to_string(s.choices[i]);
    return list;
}

const char *pin_word(std::uint32_t state)
{
    // Any state other than 0 counts as off.
    return state == 0 ? "on" : "off";
}
