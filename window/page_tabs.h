// The main window's tab strip and the four pages it shows, one at a time.
#ifndef VX318UT_WINDOW_PAGE_TABS_H
#define VX318UT_WINDOW_PAGE_TABS_H

#include <windows.h>

#include "window/pages_view.h"
#include "window/shown_settings.h"

enum { PAGE_COUNT = 4 };

// Puts the captions on the tab strip and makes the first page over it,
// shown; each page is given SHOWN as its record. Another page is made when
// first shown.
void create_page_tabs(HWND dialog, ShownSettings *shown);

// Shows page INDEX, as the tab strip chose it, and hides the others.
void show_page(int index);

// What a setting's page is told, on the window's thread: a page not made
// yet is told once it is.
void fill_setting_page(SettingId setting, const SettingTold &told);

// Chooses tab INDEX and shows its page, as a click on the tab does.
void select_page(int index);

// The tab whose caption's mnemonic is the character CODE, in any letter
// case; -1 for none.
int tab_of_mnemonic(unsigned code);

// The page whose control CONTROL is, null for any other window.
HWND page_of(HWND control);

// Which of the pages PAGE is, from 0; -1 for any other window.
int page_index(HWND page);

#endif
