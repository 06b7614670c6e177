// "CONF": the PIN code typed a second time over page 3.
#ifndef VX318UT_WINDOW_PIN_CONFIRMATION_H
#define VX318UT_WINDOW_PIN_CONFIRMATION_H

#include <windows.h>

// Whether the code typed into the box equals PIN_CODE, letter case
// included; a different one is said before the box closes. Escape does not
// close the box; its close box does, as a refusal.
bool pin_code_confirmed(HWND page, const char *pin_code);

#endif
