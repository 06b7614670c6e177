#include "window/page_tabs.h"

#include <commctrl.h>
#include <ctype.h>

#include "resources/resource.h"
#include "win32/app_state.h"
#include "window/pages.h"

namespace {

const char *const PAGE_TEMPLATES[PAGE_COUNT] = {RES_TAB1, RES_TAB2, RES_TAB3, RES_TAB4};
const DLGPROC PAGE_PROCS[PAGE_COUNT] = {page1_proc, page2_proc, page3_proc, page4_proc};
const UINT TAB_CAPTIONS[PAGE_COUNT] = {IDS_TAB1, IDS_TAB2, IDS_TAB3, IDS_TAB4};

// The tab captions' mnemonic letters, lower case, 0 for a caption without
// one.
char g_tab_letters[PAGE_COUNT] = {};

char lower_letter(unsigned code)
{
    return code < 0x80 ? static_cast<char>(tolower(static_cast<int>(code))) : 0;
}

// The letter after a single '&', 0 when there is none.
char mnemonic_of(const char *caption)
{
    for (const char *at = caption; at[0] && at[1]; ++at) {
        if (at[0] != '&')
            continue;
        if (at[1] != '&')
            return lower_letter(static_cast<unsigned char>(at[1]));
        ++at;
    }
    return 0;
}

void insert_tabs(void)
{
    for (int i = 0; i < PAGE_COUNT; ++i) {
        char caption[TEXT_MAX];
        LoadStringA(g_app.resources, TAB_CAPTIONS[i], caption, TEXT_MAX);
        g_tab_letters[i] = mnemonic_of(caption);
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = caption;
        SendMessageA(g_app.tab, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
}

// Tab goes from the tab strip into the page shown, then to Close: the
// dialog manager follows the order of the children, where each page goes
// right after the tab control.
void create_pages(HWND dialog, ShownSettings *shown)
{
    HWND previous = g_app.tab;
    for (int i = 0; i < PAGE_COUNT; ++i) {
        g_app.pages[i] = CreateDialogParamA(g_app.resources, PAGE_TEMPLATES[i], dialog, PAGE_PROCS[i],
                                           reinterpret_cast<LPARAM>(shown));
        SetWindowPos(g_app.pages[i], previous, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
        previous = g_app.pages[i];
    }
}

void place_pages(HWND dialog)
{
    RECT area;
    GetClientRect(g_app.tab, &area);
    SendMessageA(g_app.tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    MapWindowPoints(g_app.tab, dialog, reinterpret_cast<POINT *>(&area), 2);
    for (HWND page : g_app.pages) {
        MoveWindow(page, area.left, area.top, area.right - area.left, area.bottom - area.top, FALSE);
    }
}

}  // namespace

void create_page_tabs(HWND dialog, ShownSettings *shown)
{
    g_app.tab = GetDlgItem(dialog, IDC_MAIN_TAB);
    insert_tabs();
    create_pages(dialog, shown);
    place_pages(dialog);
    ShowWindow(g_app.pages[0], SW_SHOW);
}

void show_page(int index)
{
    if (index < 0 || index >= PAGE_COUNT) {
        return;
    }
    for (int i = 0; i < PAGE_COUNT; ++i) {
        ShowWindow(g_app.pages[i], i == index ? SW_SHOW : SW_HIDE);
    }
    SetFocus(g_app.tab);
}

void select_page(int index)
{
    SendMessageA(g_app.tab, TCM_SETCURSEL, index, 0);
    show_page(index);
}

int tab_of_mnemonic(unsigned code)
{
    const char letter = lower_letter(code);
    for (int i = 0; i < PAGE_COUNT; ++i) {
        if (letter && letter == g_tab_letters[i])
            return i;
    }
    return -1;
}

HWND page_of(HWND control)
{
    const HWND parent = control ? GetParent(control) : nullptr;
    return page_index(parent) >= 0 ? parent : nullptr;
}

int page_index(HWND page)
{
    for (int i = 0; i < PAGE_COUNT; ++i) {
        if (page && g_app.pages[i] == page)
            return i;
    }
    return -1;
}
