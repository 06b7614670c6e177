#include "window/change_table.h"

#include "resources/resource.h"

namespace {

// One row per progress template, in the order of the settings' ids. The
// 0x0B group's two settings end with WORKER_DONE on a serial port too, and
// handle no other codes.
const ChangeSpec CHANGES[CHANGEABLE_COUNT] = {
    {RES_POWEROFF, IDC_PROGRESS_POWEROFF, false, {IDS_ERR_POWEROFF_SET, IDS_ERR_POWEROFF_READ, IDS_ERR_POWEROFF_DIFF}},
    {RES_CMDSYS, IDC_PROGRESS_CMDSYS, false, {IDS_ERR_CMDSYS_SET, IDS_ERR_CMDSYS_READ, IDS_ERR_CMDSYS_DIFF}},
    {RES_AUTOSLEEP, IDC_PROGRESS_AUTOSLEEP, true,
     {IDS_ERR_AUTOSLEEP_SET, IDS_ERR_AUTOSLEEP_READ, IDS_ERR_AUTOSLEEP_DIFF}},
    {RES_AUTOSLEEP_OFF, IDC_PROGRESS_AUTOSLEEP_OFF, true,
     {IDS_ERR_SLEEPOFF_SET, IDS_ERR_SLEEPOFF_READ, IDS_ERR_SLEEPOFF_DIFF}},
    {RES_POWERSAVE, IDC_PROGRESS_POWERSAVE, true,
     {IDS_ERR_POWERSAVE_SET, IDS_ERR_POWERSAVE_READ, IDS_ERR_POWERSAVE_DIFF}},
    {RES_DEVNAME, IDC_PROGRESS_DEVNAME, true, {IDS_ERR_DEVNAME_SET, IDS_ERR_DEVNAME_READ, IDS_ERR_DEVNAME_DIFF}},
    {RES_PINCODE, IDC_PROGRESS_PINCODE, true, {IDS_ERR_PINCODE_SET, IDS_ERR_PINCODE_READ, IDS_ERR_PINCODE_DIFF}},
    // The find flag shares the power save mode's byte, and its messages.
    {RES_DEVICEFIND, IDC_PROGRESS_DEVICEFIND, true,
     {IDS_ERR_POWERSAVE_SET, IDS_ERR_POWERSAVE_READ, IDS_ERR_POWERSAVE_DIFF}},
};

}  // namespace

const ChangeSpec &change_spec(SettingId setting)
{
    return CHANGES[setting];
}
