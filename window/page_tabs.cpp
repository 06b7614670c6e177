#include "window/page_tabs.h"

#include <commctrl.h>
#include <ctype.h>

#include "resources/resource.h"
#include "win32/app_state.h"
#include "window/pages.h"
#include "window/setting_controls.h"

#include <vector>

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

// The record every page is made with, and what the pages not made yet were
// told, in order: a page is made when first shown, and is then told it all
// again, so that it shows what it would had it been made with the window.
ShownSettings *g_shown;
struct HeldFill {
    SettingId setting;
    FillPhase phase;
    SettingValue value;
};
std::vector<HeldFill> g_held[PAGE_COUNT];

void send_fill(HWND page, SettingId setting, FillPhase phase, const SettingValue &value)
{
    const SettingTold told = {phase, &value};
    SendMessageA(page, WM_FILL, setting, reinterpret_cast<LPARAM>(&told));
}

// Tab goes from the tab strip into the page shown, then to Close: the
// dialog manager follows the order of the children, where the pages go
// right after the tab control, in their order.
HWND page_before(int index)
{
    for (int i = index - 1; i >= 0; --i) {
        if (g_app.pages[i])
            return g_app.pages[i];
    }
    return g_app.tab;
}

void place_page(HWND page)
{
    RECT area;
    GetClientRect(g_app.tab, &area);
    SendMessageA(g_app.tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    MapWindowPoints(g_app.tab, GetParent(g_app.tab), reinterpret_cast<POINT *>(&area), 2);
    MoveWindow(page, area.left, area.top, area.right - area.left, area.bottom - area.top, FALSE);
}

// Page INDEX made hidden, in its place, and told what it missed.
void make_page(int index)
{
    HWND page = CreateDialogParamA(g_app.resources, PAGE_TEMPLATES[index], GetParent(g_app.tab),
                                   PAGE_PROCS[index], reinterpret_cast<LPARAM>(g_shown));
    if (!page)
        return;
    SetWindowPos(page, page_before(index), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    place_page(page);
    g_app.pages[index] = page;
    std::vector<HeldFill> held;
    held.swap(g_held[index]);
    for (const HeldFill &fill : held)
        send_fill(page, fill.setting, fill.phase, fill.value);
}

}  // namespace

void create_page_tabs(HWND dialog, ShownSettings *shown)
{
    g_app.tab = GetDlgItem(dialog, IDC_MAIN_TAB);
    g_shown = shown;
    insert_tabs();
    make_page(0);
    ShowWindow(g_app.pages[0], SW_SHOW);
}

void show_page(int index)
{
    if (index < 0 || index >= PAGE_COUNT) {
        return;
    }
    if (!g_app.pages[index])
        make_page(index);
    for (int i = 0; i < PAGE_COUNT; ++i) {
        if (g_app.pages[i])
            ShowWindow(g_app.pages[i], i == index ? SW_SHOW : SW_HIDE);
    }
    SetFocus(g_app.tab);
}

void fill_setting_page(SettingId setting, const SettingTold &told)
{
    const int index = controls_of(setting).page;
    if (g_app.pages[index])
        SendMessageA(g_app.pages[index], WM_FILL, setting, reinterpret_cast<LPARAM>(&told));
    else
        g_held[index].push_back({setting, told.phase, *told.value});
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
