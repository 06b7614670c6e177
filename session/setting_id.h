// The printer's settings, one id each, in the order the opening read asks
// for them. Every table of settings, portable or a front end's, has one row
// per id in this order.
#ifndef VX318UT_SESSION_SETTING_ID_H
#define VX318UT_SESSION_SETTING_ID_H

enum SettingId {
    SETTING_POWEROFF,
    SETTING_CMDSYS,
    SETTING_AUTOSLEEP,
    SETTING_AUTOSLEEP_OFF,
    SETTING_POWERSAVE,
    SETTING_DEVNAME,
    SETTING_PIN,
    SETTING_DEVICEFIND,
    SETTING_ADDRESS,  // read only
    SETTING_COUNT
};

// The settings a change can be sent for: all but the address.
enum { CHANGEABLE_COUNT = SETTING_ADDRESS };

#endif
