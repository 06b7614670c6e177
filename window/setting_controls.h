// Where each setting lives on the pages: one row per SettingId, in id order,
// with its page, its controls and the resource strings of its labels.
#ifndef VX318UT_WINDOW_SETTING_CONTROLS_H
#define VX318UT_WINDOW_SETTING_CONTROLS_H

#include <windows.h>

#include "session/setting_id.h"

// The most controls where Enter is one setting's Send: the PIN state's two
// radio buttons and its code field.
enum { ENTER_FIELDS_MAX = 3 };

struct SettingControls {
    SettingId setting;
    int page;                          // 0 for "TAB1"
    int read;                          // its Read button
    int send;                          // its Send button; 0 for none
    int display;                       // where its current value shows
    int input;                         // the field or list of a new value; 0 for none
    int spin;                          // the field's up-down arrows; 0 for none
    int enter_fields[ENTER_FIELDS_MAX];  // where Enter is its Send; 0 ends the list
    const UINT *labels;                // its labels' strings, in list order
    int label_count;
};

extern const SettingControls SETTING_CONTROLS[SETTING_COUNT];

inline const SettingControls &controls_of(SettingId setting)
{
    return SETTING_CONTROLS[setting];
}

#endif
