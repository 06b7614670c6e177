#include "window/change_table.h"

#include "resources/resource.h"

namespace {

// Each row names its setting, so that the rows' order can be checked.
struct ChangeRow {
    SettingId setting;
    ChangeSpec spec;
};

// One row per progress template, in the order of the settings' ids.
constexpr ChangeRow CHANGES[CHANGEABLE_COUNT] = {
    {SETTING_POWEROFF, {RES_POWEROFF, IDC_PROGRESS_POWEROFF,
      {IDS_ERR_POWEROFF_SET, IDS_ERR_POWEROFF_READ, IDS_ERR_POWEROFF_DIFF}}},
    {SETTING_CMDSYS, {RES_CMDSYS, IDC_PROGRESS_CMDSYS,
      {IDS_ERR_CMDSYS_SET, IDS_ERR_CMDSYS_READ, IDS_ERR_CMDSYS_DIFF}}},
    {SETTING_AUTOSLEEP, {RES_AUTOSLEEP, IDC_PROGRESS_AUTOSLEEP,
      {IDS_ERR_AUTOSLEEP_SET, IDS_ERR_AUTOSLEEP_READ, IDS_ERR_AUTOSLEEP_DIFF}}},
    {SETTING_AUTOSLEEP_OFF, {RES_AUTOSLEEP_OFF, IDC_PROGRESS_AUTOSLEEP_OFF,
      {IDS_ERR_SLEEPOFF_SET, IDS_ERR_SLEEPOFF_READ, IDS_ERR_SLEEPOFF_DIFF}}},
    {SETTING_POWERSAVE, {RES_POWERSAVE, IDC_PROGRESS_POWERSAVE,
      {IDS_ERR_POWERSAVE_SET, IDS_ERR_POWERSAVE_READ, IDS_ERR_POWERSAVE_DIFF}}},
    {SETTING_DEVNAME, {RES_DEVNAME, IDC_PROGRESS_DEVNAME,
      {IDS_ERR_DEVNAME_SET, IDS_ERR_DEVNAME_READ, IDS_ERR_DEVNAME_DIFF}}},
    {SETTING_PIN, {RES_PINCODE, IDC_PROGRESS_PINCODE,
      {IDS_ERR_PINCODE_SET, IDS_ERR_PINCODE_READ, IDS_ERR_PINCODE_DIFF}}},
    // The find flag shares the power save mode's byte, and its messages.
    {SETTING_DEVICEFIND, {RES_DEVICEFIND, IDC_PROGRESS_DEVICEFIND,
      {IDS_ERR_POWERSAVE_SET, IDS_ERR_POWERSAVE_READ, IDS_ERR_POWERSAVE_DIFF}}},
};

// A row left out leaves a zeroed one at the end, which this finds too.
constexpr bool changes_in_id_order()
{
    for (int i = 0; i < CHANGEABLE_COUNT; ++i) {
        if (CHANGES[i].setting != i || CHANGES[i].spec.template_name == nullptr)
            return false;
    }
    return true;
}

static_assert(changes_in_id_order(), "one row per changeable setting, in the order of SettingId");

}  // namespace

const ChangeSpec &change_spec(SettingId setting)
{
    return CHANGES[setting].spec;
}
