// Placement of a dialog over its reference window when it opens.
#ifndef VX318UT_WINDOW_CENTRE_H
#define VX318UT_WINDOW_CENTRE_H

#include <windows.h>

// Top-left corner that centres WINDOW over REFERENCE, both in screen
// coordinates; the size stays. Halves round toward zero, so a window wider
// than its reference sticks out by the same amount on both sides, give or
// take one pixel on the right.
POINT centred_position(const RECT &window, const RECT &reference);

// Moves WINDOW there and repaints it. 1 on success.
int centre_window(HWND window, HWND reference);

#endif
