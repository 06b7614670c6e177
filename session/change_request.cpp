#include "session/requests.h"

#include <cstring>

#include "core/commands.h"

ChangeRequest::ChangeRequest(SettingId which) : setting(which), number(0), text(), pin_code() {}

ChangeRequest::~ChangeRequest()
{
    wipe(text, sizeof text);
    wipe(pin_code, sizeof pin_code);
}

int set_request_text(char field[SESSION_TEXT_SIZE], const char *text)
{
    const std::size_t length = std::strlen(text);
    if (length >= SESSION_TEXT_SIZE) {
        wipe(field, SESSION_TEXT_SIZE);
        return 0;
    }
    std::memcpy(field, text, length + 1);
    return 1;
}
