/*
 * Looks up which send button Enter stands for, given a page index and the control on that page.
 */
#include "pages/pages.h"

#include "resources/resource.h"

namespace {

struct EnterTarget {
    int page;
    int field;
    int send;
};

// The radio buttons choose the PIN state that Send sends, so Enter on them
// sends too.
const EnterTarget ENTER_TARGETS[] = {
    {0, IDC_P1_POWEROFF_EDIT, IDC_P1_POWEROFF_SEND},
    {0, IDC_P1_CMDSYS_COMBO, IDC_P1_CMDSYS_SEND},
    {1, IDC_P2_AUTOSLEEP_EDIT, IDC_P2_AUTOSLEEP_SEND},
    {1, IDC_P2_SLEEPOFF_COMBO, IDC_P2_SLEEPOFF_SEND},
    {1, IDC_P2_POWERSAVE_COMBO, IDC_P2_POWERSAVE_SEND},
    {2, IDC_P3_DEVNAME_EDIT, IDC_P3_DEVNAME_SEND},
    {2, IDC_P3_PIN_WITHOUT, IDC_P3_PIN_SEND},
    {2, IDC_P3_PIN_WITH, IDC_P3_PIN_SEND},
    {2, IDC_P3_PIN_EDIT, IDC_P3_PIN_SEND},
    {3, IDC_P4_FIND_COMBO, IDC_P4_FIND_SEND},
};

}  // namespace

int enter_send_button(int page, int control)
{
    // Page and control must both match. Page 2 with IDC_P3_PIN_WITH gives IDC_P3_PIN_SEND; a pair
    // that is not in the table ends at 0, so a new input needs its own row here.
    for (const EnterTarget &target : ENTER_TARGETS) {
        if (target.page == page && target.field == control)
            return target.send;
    }
    return 0;
}
