#include "window/centre.h"

POINT centred_position(const RECT &window, const RECT &reference)
{
    LONG width = window.right - window.left;
    LONG height = window.bottom - window.top;
    POINT corner;
    corner.x = reference.left + (reference.right - reference.left - width) / 2;
    corner.y = reference.top + (reference.bottom - reference.top - height) / 2;
    return corner;
}

int centre_window(HWND window, HWND reference)
{
    RECT own;
    RECT other;
    if (!GetWindowRect(window, &own) || !GetWindowRect(reference, &other)) {
        return 0;
    }
    POINT corner = centred_position(own, other);
    return MoveWindow(window, corner.x, corner.y, own.right - own.left, own.bottom - own.top, TRUE) ? 1 : 0;
}
