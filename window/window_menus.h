// The main window's menus: the pop-up menu, from the mouse or the keyboard,
// and the about box's entry on the system menu.
#ifndef VX318UT_WINDOW_WINDOW_MENUS_H
#define VX318UT_WINDOW_WINDOW_MENUS_H

#include <windows.h>

// The about box's menu text, for the system menu too.
void add_about_to_system_menu(HWND dialog);

// A right-button press at LPARAM, in the window's client coordinates.
void show_popup_menu(HWND dialog, LPARAM lparam);

// WM_CONTEXTMENU with LPARAM: the menu when it came from the keyboard.
void show_keyboard_menu(HWND dialog, LPARAM lparam);

// A command of the pop-up menu.
void on_menu_command(HWND dialog, WORD id);

// WM_SYSCOMMAND: TRUE when it was the about box's entry, which it showed.
INT_PTR on_system_command(HWND dialog, WPARAM wparam);

#endif
