#include "pages/pages.h"

INT_PTR CALLBACK page3_proc(HWND, UINT msg, WPARAM, LPARAM)
{
    return msg == WM_INITDIALOG;
}
