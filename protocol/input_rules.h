// What Page 3 accepts as a device name and as a PIN code, checked before
// anything is sent. Plain functions over the typed text.
#ifndef VX318UT_PROTOCOL_INPUT_RULES_H
#define VX318UT_PROTOCOL_INPUT_RULES_H

enum { DEVNAME_MAX = 12, PIN_CODE_MIN = 4, PIN_CODE_MAX = 8 };

enum TextVerdict {
    TEXT_OK,
    TEXT_BAD_LENGTH,  // checked first
    TEXT_BAD_CHAR,
};

// 1 to 12 bytes, each from 0x20 (space) to 0x7E.
TextVerdict check_device_name(const char *name);

// 4 to 8 bytes, each a digit or an ASCII letter.
TextVerdict check_pin_code(const char *pin);

#endif
