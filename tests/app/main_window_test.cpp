// The main window as the user works it: title, tabs, closing, popup menu,
// about box.
#include <gtest/gtest.h>

#include "resources/resource.h"
#include "tests/app/e2e_support.h"
#include "tests/simctl/simctl.h"

using namespace guidriver;

namespace {

// A control that only page I (0-based) carries.
const int PAGE_MARKERS[4] = {IDC_P1_POWEROFF_READ, IDC_P2_SLEEPOFF_COMBO, IDC_P3_PIN_EDIT,
                             IDC_P4_ADDRESS_READ};

// The pages of MAIN, looked up at each use: a page is made when first
// shown.
struct PageWindows {
    HWND main = nullptr;
    HWND operator[](int index) const
    {
        for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (class_name(child) == "#32770" && control(child, PAGE_MARKERS[index]))
                return child;
        }
        return nullptr;
    }
};

struct MainWindow : ::testing::Test {
    e2e::Started run;
    HWND main = nullptr;
    HWND tab = nullptr;
    PageWindows pages;

    void SetUp() override
    {
        ASSERT_TRUE(e2e::start_app(&run, e2e::USB_QUEUE));
        ASSERT_TRUE(e2e::is_main_window(run.window));
        main = run.window;
        tab = control(main, IDC_MAIN_TAB);
        pages.main = main;
        ASSERT_NE(nullptr, pages[0]);
    }

    void expect_only_page(int index)
    {
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(i == index, is_visible(pages[i]) != 0) << "page " << i + 1;
        }
    }

    void expect_closes()
    {
        DWORD code = 99;
        ASSERT_TRUE(run.app.wait_exit(WAIT_LONG, &code)) << "the main window did not close";
        EXPECT_EQ(0u, code);
    }

    // A point of the main window's own client area: below the tab control,
    // at its left edge, clear of the buttons.
    POINT own_client_point()
    {
        RECT area = window_rect(tab);
        MapWindowPoints(nullptr, main, reinterpret_cast<POINT *>(&area), 2);
        RECT client;
        GetClientRect(main, &client);
        return POINT{area.left + 4, (area.bottom + client.bottom) / 2};
    }

    // The centre of WINDOW in the main window's client coordinates.
    POINT centre_of(HWND window)
    {
        RECT rect = window_rect(window);
        POINT point = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ScreenToClient(main, &point);
        return point;
    }
};

// Position of ID in the popup menu, counted as the keyboard counts (no
// separators).
int menu_position(UINT id)
{
    std::vector<UINT> ids = menu_ids_from_module(bin_dir() + "\\vx318ut.dll", RES_POPMENU, 0);
    int position = 0;
    for (UINT item : ids) {
        if (item == id) {
            return position;
        }
        position += item != 0;
    }
    return -1;
}

} // namespace

TEST_F(MainWindow, OpensCentredWithTitleTabsAndFirstPage)
{
    EXPECT_EQ(e2e::main_title("Quillon VX-318"), text(main));
    EXPECT_EQ(nullptr, GetWindow(main, GW_OWNER));
    e2e::expect_centred(main, window_rect(GetDesktopWindow()));
    ASSERT_EQ(4, tab_count(tab));
    EXPECT_EQ(0, tab_selection(tab));
    expect_only_page(0);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(nullptr, pages[i]) << "page " << i + 1 << " made before it was shown";
    EXPECT_EQ(tab, focus_of(main));
    EXPECT_TRUE(screenshot(main, "main-window"));
}

TEST_F(MainWindow, ChoosingATabShowsExactlyThatPage)
{
    for (int index : {2, 1, 3, 0, 3}) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(choose_tab(tab, index));
        ASSERT_TRUE(wait_until([&] { return is_visible(pages[index]) != 0; }, WAIT_LONG));
        expect_only_page(index);
        EXPECT_EQ(tab, focus_of(main));
    }
}

TEST(MainWindowClosing, EachClosingCommandEndsTheProgram)
{
    struct Case {
        const char *what;
        void (*act)(HWND main);
    };
    const Case cases[] = {
        {"Escape", [](HWND main) { press_escape(main); }},
        {"Enter (IDOK)", [](HWND main) { press_key(focus_of(main), VK_RETURN); }},
        {"Close button", [](HWND main) { click(control(main, IDCANCEL)); }},
        {"close box", [](HWND main) { PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"command 40002", [](HWND main) { PostMessageA(main, WM_COMMAND, IDM_CLOSE, 0); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        e2e::Started run;
        ASSERT_TRUE(e2e::start_app(&run, e2e::USB_QUEUE));
        ASSERT_TRUE(e2e::is_main_window(run.window));
        c.act(run.window);
        DWORD code = 99;
        ASSERT_TRUE(run.app.wait_exit(WAIT_LONG, &code)) << "the main window did not close";
        EXPECT_EQ(0u, code);
    }
}

TEST_F(MainWindow, PopupMenuOnlyOnTheMainWindowsOwnArea)
{
    std::vector<UINT> ids = menu_ids_from_module(bin_dir() + "\\vx318ut.dll", RES_POPMENU, 0);
    for (UINT id : {IDM_FACTORY_RESET, IDM_ABOUT, IDM_CLOSE}) {
        EXPECT_NE(-1, menu_position(id)) << "menu lacks " << id;
    }

    // Over the page and over the tab strip nothing answers.
    RECT strip = window_rect(tab);
    POINT strip_point = {strip.left + 8, strip.top + 4};
    ScreenToClient(main, &strip_point);
    for (POINT point : {centre_of(pages[0]), strip_point}) {
        ASSERT_TRUE(right_click(main, point));
        Sleep(1500);
        EXPECT_EQ(nullptr, find_popup_menu(run.app.pid()));
    }

    ASSERT_TRUE(right_click(main, own_client_point()));
    HWND menu = wait_popup_menu(run.app.pid(), WAIT_LONG);
    ASSERT_NE(nullptr, menu);
    dismiss_menu(menu);
    EXPECT_TRUE(wait_gone(menu, WAIT_LONG));
    EXPECT_TRUE(IsWindowVisible(main));
}

TEST_F(MainWindow, AboutFromTheMenuIsCentredOverTheMainWindow)
{
    ASSERT_TRUE(right_click(main, own_client_point()));
    HWND menu = wait_popup_menu(run.app.pid(), WAIT_LONG);
    ASSERT_NE(nullptr, menu);
    choose_menu_item(menu, menu_position(IDM_ABOUT));
    HWND about = nullptr;
    ASSERT_TRUE(wait_until([&] {
        for (HWND window : windows_of(run.app.pid())) {
            if (window != main && class_name(window) == "#32770") {
                about = window;
                return true;
            }
        }
        return false;
    }, WAIT_LONG));
    EXPECT_EQ(main, GetWindow(about, GW_OWNER));
    EXPECT_FALSE(IsWindowEnabled(main));
    e2e::expect_centred(about, window_rect(main));
    EXPECT_TRUE(screenshot(about, "about"));

    ASSERT_TRUE(click(control(about, IDOK)));
    ASSERT_TRUE(wait_gone(about, WAIT_LONG));
    EXPECT_TRUE(run.app.running());
    EXPECT_TRUE(wait_until([&] { return IsWindowEnabled(main) != 0; }, WAIT_LONG));
}

// Enter on a page's focused push button is that button's click, as in any
// dialog: the page gets it, and the main window never ends on it. Page 4's
// Send button carries the number of the factory reset command, which only
// the popup menu may start.
struct MainWindowKeys : MainWindow {
    void SetUp() override
    {
        ASSERT_TRUE(sim_reset());
        MainWindow::SetUp();
    }

    // Shows page PAGE, focuses its button ID and presses Enter on it.
    void enter_on(int page, int id)
    {
        ASSERT_TRUE(choose_tab(tab, page));
        ASSERT_TRUE(wait_until([&] { return is_visible(pages[page]) != 0; }, WAIT_LONG));
        HWND button = control(pages[page], id);
        ASSERT_TRUE(focus_control(button)) << "button " << id << " cannot take the focus";
        ASSERT_TRUE(sim_log_clear());
        press_key(button, VK_RETURN);
    }

    void expect_still_open()
    {
        DWORD code = 0;
        ASSERT_FALSE(run.app.wait_exit(1000, &code)) << "Enter ended the program";
        EXPECT_TRUE(IsWindowVisible(main));
    }
};

TEST_F(MainWindowKeys, EnterOnAReadButtonReadsAndKeepsTheWindow)
{
    const struct {
        int page;
        int id;
        const char *command;  // the button's read command, as it reaches the printer
    } reads[] = {
        {0, IDC_P1_POWEROFF_READ, "550B040D"}, {0, IDC_P1_CMDSYS_READ, "550B040B"},
        {1, IDC_P2_AUTOSLEEP_READ, "550D86"},  {1, IDC_P2_SLEEPOFF_READ, "550D87"},
        {1, IDC_P2_POWERSAVE_READ, "550D88"},  {2, IDC_P3_DEVNAME_READ, "550D80"},
        {2, IDC_P3_PIN_READ, "550D89"},        {3, IDC_P4_FIND_READ, "550D88"},
        {3, IDC_P4_ADDRESS_READ, "550D84"},
    };
    ASSERT_TRUE(sim_set("autosleep_off", 6));
    ASSERT_TRUE(choose_tab(tab, 1));
    ASSERT_TRUE(wait_until([&] { return is_visible(pages[1]) != 0; }, WAIT_LONG));
    HWND shown = control(pages[1], IDC_P2_SLEEPOFF_SHOW);
    ASSERT_TRUE(set_text(shown, "-"));
    for (const auto &read : reads) {
        SCOPED_TRACE(read.command);
        ASSERT_NO_FATAL_FAILURE(enter_on(read.page, read.id));
        EXPECT_TRUE(wait_until([&] { return sim_count(sim_log(), read.command) > 0; }, WAIT_LONG));
        ASSERT_NO_FATAL_FAILURE(expect_still_open());
        EXPECT_EQ(1, sim_count(sim_log(), read.command));
    }
    // And the value read is the one shown.
    EXPECT_EQ(e2e::resource_string(IDS_SLEEPOFF_FIRST + 3), text(shown));
}

// A button the mouse gave the focus is not the dialog's default one, so
// the dialog manager sends IDOK for Enter: still that button's click.
TEST_F(MainWindowKeys, EnterOnAButtonFocusedByTheMouseReadsAgain)
{
    ASSERT_TRUE(choose_tab(tab, 1));
    ASSERT_TRUE(wait_until([&] { return is_visible(pages[1]) != 0; }, WAIT_LONG));
    HWND button = control(pages[1], IDC_P2_SLEEPOFF_READ);
    HWND shown = control(pages[1], IDC_P2_SLEEPOFF_SHOW);
    ASSERT_TRUE(set_text(shown, "-"));
    ASSERT_TRUE(click(button));
    ASSERT_TRUE(wait_until([&] { return text(shown) != "-"; }, WAIT_LONG));
    ASSERT_EQ(button, focus_of(main));

    ASSERT_TRUE(sim_set("autosleep_off", 36));
    ASSERT_TRUE(sim_log_clear());
    press_key(button, VK_RETURN);
    EXPECT_TRUE(wait_until([&] { return text(shown) == e2e::resource_string(IDS_SLEEPOFF_FIRST + 5); },
                           WAIT_LONG));
    EXPECT_EQ(1, sim_count(sim_log(), "550D87"));
    expect_still_open();
}

// Enter on page 4's Send button is the discoverability change it stands
// for: its progress dialog and its message are the only windows that open.
TEST_F(MainWindowKeys, EnterOnPage4SendNeverStartsTheReset)
{
    enter_on(3, IDC_P4_FIND_SEND);
    expect_still_open();
    HWND progress = nullptr;
    ASSERT_TRUE(wait_until([&] {
        for (HWND window : windows_of(run.app.pid())) {
            if (GetDlgItem(window, IDC_PROGRESS_DEVICEFIND)) {
                progress = window;
            }
        }
        return progress != nullptr;
    }, WAIT_LONG)) << "Enter did not send the flag";
    HWND box = wait_message_box(run.app.pid(), WAIT_LONG);
    ASSERT_NE(nullptr, box);
    MessageBoxInfo info;
    read_message_box(box, &info);
    EXPECT_EQ(e2e::resource_string(IDS_CHANGE_DONE), info.text);
    ASSERT_TRUE(answer_message_box(box, IDOK));
    ASSERT_TRUE(wait_gone(box, WAIT_LONG));
    expect_still_open();
    EXPECT_EQ(std::vector<HWND>{main}, windows_of(run.app.pid())) << "a window stayed open";
    EXPECT_EQ(1, sim_count(sim_log(), "550D08"));
    EXPECT_EQ(0, sim_count(sim_log(), "550D02"));
    EXPECT_EQ(0, sim_get_number("resets"));
}

TEST_F(MainWindow, CloseFromTheMenuEndsTheProgram)
{
    ASSERT_TRUE(right_click(main, own_client_point()));
    HWND menu = wait_popup_menu(run.app.pid(), WAIT_LONG);
    ASSERT_NE(nullptr, menu);
    choose_menu_item(menu, menu_position(IDM_CLOSE));
    expect_closes();
}

// The whole window worked from the keyboard alone, with real key strokes,
// so that shortcuts see the Shift and Ctrl keys held down.
struct MainWindowKeyboard : MainWindowKeys {
    void type(const std::vector<WORD> &held, WORD key)
    {
        ASSERT_TRUE(type_keys(main, held, key));
    }

    // The one top-level dialog of the program besides the main window.
    HWND wait_other_dialog()
    {
        HWND found = nullptr;
        wait_until([&] {
            for (HWND window : windows_of(run.app.pid())) {
                if (window != main && class_name(window) == "#32770") {
                    found = window;
                }
            }
            return found != nullptr;
        }, WAIT_LONG);
        return found;
    }

    HWND wait_about()
    {
        HWND about = wait_other_dialog();
        return about && control(about, IDOK) && !control(about, IDC_CONF_PIN) ? about : nullptr;
    }
};

// Shift+F10 on the tab strip or on a page's control shows the window's own
// menu below the focused control, whose reset asks its question before
// anything reaches the printer. A keyboard's request posted by another
// program is the same: x and y of -1, as a 64-bit sender's -1 or as a
// 32-bit sender's 0xFFFFFFFF; a point with one half -1 is the mouse's, on a
// screen left of or above the first, and shows nothing here.
TEST_F(MainWindowKeyboard, ShiftF10OpensTheMenuAndItsResetAsksFirst)
{
    ASSERT_TRUE(choose_tab(tab, 1));
    ASSERT_TRUE(wait_until([&] { return is_visible(pages[1]) != 0; }, WAIT_LONG));
    const HWND read = control(pages[1], IDC_P2_SLEEPOFF_READ);
    const struct {
        const char *how;
        HWND place;
        bool posted;
        LPARAM lparam;
        bool menu;
    } cases[] = {
        {"Shift+F10 on the tab strip", tab, false, 0, true},
        {"Shift+F10 on a read button", read, false, 0, true},
        {"posted, 64-bit -1", read, true, -1, true},
        {"posted, 32-bit 0xFFFFFFFF", tab, true, static_cast<LPARAM>(0xFFFFFFFFu), true},
        {"posted, x -1 and y 300", read, true, MAKELPARAM(-1, 300), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(focus_control(c.place));
        ASSERT_TRUE(sim_log_clear());
        if (c.posted) {
            ASSERT_TRUE(PostMessageA(main, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(c.place), c.lparam));
        } else {
            type({VK_SHIFT}, VK_F10);
        }
        if (!c.menu) {
            Sleep(1500);
            EXPECT_EQ(nullptr, find_popup_menu(run.app.pid()));
            continue;
        }
        HWND menu = wait_popup_menu(run.app.pid(), WAIT_LONG);
        ASSERT_NE(nullptr, menu) << "no menu";
        const RECT place = window_rect(c.place);
        const RECT shown = window_rect(menu);
        EXPECT_EQ(place.left, shown.left);
        EXPECT_EQ(place.bottom, shown.top);
        choose_menu_item(menu, menu_position(IDM_FACTORY_RESET));
        HWND box = wait_message_box(run.app.pid(), WAIT_LONG);
        ASSERT_NE(nullptr, box) << "the reset did not ask";
        MessageBoxInfo info;
        read_message_box(box, &info);
        EXPECT_EQ(e2e::resource_string(IDS_RESET_ASK), info.text);
        ASSERT_TRUE(answer_message_box(box, IDNO));
        ASSERT_TRUE(wait_gone(box, WAIT_LONG));
        EXPECT_TRUE(sim_log().empty());
    }
    EXPECT_EQ(0, sim_get_number("resets"));
    expect_still_open();
}

// The about box from the keyboard: from the menu of Shift+F10 and from the
// window's system menu (Alt+Space, its last item); Escape and its close box
// end it, and the main window goes on.
TEST_F(MainWindowKeyboard, AboutIsReachedByKeysAndEscapeClosesIt)
{
    struct Case {
        const char *how;
        bool system_menu;
        bool escape;
    };
    const Case cases[] = {{"popup menu, Escape", false, true}, {"system menu, close box", true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(focus_control(tab));
        if (c.system_menu) {
            type({VK_MENU}, VK_SPACE);
            HWND menu = wait_popup_menu(run.app.pid(), WAIT_LONG);
            ASSERT_NE(nullptr, menu) << "no system menu";
            type({}, VK_UP);
            type({}, VK_RETURN);
        } else {
            type({VK_SHIFT}, VK_F10);
            HWND menu = wait_popup_menu(run.app.pid(), WAIT_LONG);
            ASSERT_NE(nullptr, menu);
            choose_menu_item(menu, menu_position(IDM_ABOUT));
        }
        HWND about = wait_about();
        ASSERT_NE(nullptr, about) << "no about box";
        EXPECT_EQ(main, GetWindow(about, GW_OWNER));
        if (c.escape) {
            ASSERT_TRUE(type_keys(about, {}, VK_ESCAPE));
        } else {
            PostMessageA(about, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        ASSERT_TRUE(wait_gone(about, WAIT_LONG)) << "the about box stayed";
        expect_still_open();
        EXPECT_TRUE(wait_until([&] { return IsWindowEnabled(main) != 0; }, WAIT_LONG));
    }
}

// Tab runs from the tab strip through the page shown, each value right
// before its read button, and only then to Close and back to the strip.
TEST_F(MainWindowKeyboard, TabGoesFromTheStripThroughThePageToClose)
{
    const std::vector<int> expected = {
        IDC_P1_POWEROFF_SHOW, IDC_P1_POWEROFF_READ, IDC_P1_POWEROFF_EDIT, IDC_P1_POWEROFF_SEND,
        IDC_P1_CMDSYS_SHOW,   IDC_P1_CMDSYS_READ,   IDC_P1_CMDSYS_COMBO,  IDC_P1_CMDSYS_SEND,
        IDCANCEL,             IDC_MAIN_TAB,
    };
    ASSERT_TRUE(focus_control(tab));
    std::vector<int> seen;
    HWND focus = tab;
    for (size_t i = 0; i < expected.size(); ++i) {
        type({}, VK_TAB);
        ASSERT_TRUE(wait_until([&] { return focus_of(main) != focus; }, WAIT_SHORT)) << "Tab stayed";
        focus = focus_of(main);
        seen.push_back(GetDlgCtrlID(focus));
        const HWND expected_parent = expected[i] == IDCANCEL || expected[i] == IDC_MAIN_TAB ? main : pages[0];
        EXPECT_EQ(expected_parent, GetParent(focus)) << "step " << i;
    }
    EXPECT_EQ(expected, seen);
}

// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp step through the pages,
// round at both ends, and Alt with a tab's letter chooses that tab, from
// anywhere in the window.
TEST_F(MainWindowKeyboard, CtrlTabCtrlPageKeysAndTabLettersSwitchPages)
{
    struct Case {
        std::vector<WORD> held;
        WORD key;
        int page;
    };
    const Case cases[] = {
        {{VK_CONTROL}, VK_TAB, 1},           {{VK_CONTROL}, VK_TAB, 2},
        {{VK_CONTROL, VK_SHIFT}, VK_TAB, 1}, {{VK_CONTROL}, VK_NEXT, 2},
        {{VK_CONTROL}, VK_NEXT, 3},          {{VK_CONTROL}, VK_NEXT, 0},
        {{VK_CONTROL}, VK_PRIOR, 3},         {{VK_MENU}, 'L', 1},
        {{VK_MENU}, 'P', 0},                 {{VK_MENU}, 'V', 3},
        {{VK_MENU}, 'I', 2},
    };
    ASSERT_TRUE(focus_control(control(pages[0], IDC_P1_POWEROFF_EDIT)));
    int step = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(step++);
        type(c.held, c.key);
        ASSERT_TRUE(wait_until([&] { return tab_selection(tab) == c.page; }, WAIT_SHORT))
            << "tab " << tab_selection(tab) << " instead of " << c.page;
        ASSERT_TRUE(wait_until([&] { return is_visible(pages[c.page]) != 0; }, WAIT_SHORT));
        expect_only_page(c.page);
        // The next key comes from inside the page shown.
        ASSERT_TRUE(type_keys(main, {}, VK_TAB));
        ASSERT_TRUE(wait_until([&] { return GetParent(focus_of(main)) == pages[c.page]; }, WAIT_SHORT));
    }
    expect_still_open();
}

// The device address is a field the Tab key reaches: its whole text is
// selected on the way in, Ctrl+C copies it, and typing cannot change it.
TEST_F(MainWindowKeyboard, TheAddressIsSelectedAndCopiedButNotEdited)
{
    ASSERT_TRUE(choose_tab(tab, 3));
    ASSERT_TRUE(wait_until([&] { return is_visible(pages[3]) != 0; }, WAIT_LONG));
    HWND address = control(pages[3], IDC_P4_ADDRESS_SHOW);
    ASSERT_EQ("00:1B:2C:3D:4E:5F", text(address));
    ASSERT_TRUE(focus_control(control(pages[3], IDC_P4_FIND_SEND)));
    type({}, VK_TAB);
    ASSERT_TRUE(wait_until([&] { return focus_of(main) == address; }, WAIT_SHORT))
        << "Tab did not reach the address";
    ASSERT_TRUE(clear_clipboard());
    type({VK_CONTROL}, 'C');
    EXPECT_TRUE(wait_until([&] { return clipboard_text() == "00:1B:2C:3D:4E:5F"; }, WAIT_LONG))
        << "clipboard: " << clipboard_text();
    type({}, 'X');
    type({}, VK_DELETE);
    Sleep(300);
    EXPECT_EQ("00:1B:2C:3D:4E:5F", text(address));
}

// A read button shows the wait cursor while the printer keeps the window
// waiting, and gives back the cursor it found once the value is shown.
TEST_F(MainWindowKeyboard, ReadsShowTheWaitCursorOnASlowPrinter)
{
    struct Case {
        int page, button, display;
    };
    const Case cases[] = {
        {0, IDC_P1_POWEROFF_READ, IDC_P1_POWEROFF_SHOW},
        {1, IDC_P2_SLEEPOFF_READ, IDC_P2_SLEEPOFF_SHOW},
        {2, IDC_P3_PIN_READ, IDC_P3_PIN_SHOW},
        {3, IDC_P4_ADDRESS_READ, IDC_P4_ADDRESS_SHOW},
    };
    ASSERT_TRUE(sim_fault("delay 1200"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(choose_tab(tab, c.page));
        ASSERT_TRUE(wait_until([&] { return is_visible(pages[c.page]) != 0; }, WAIT_LONG));
        HWND shown = control(pages[c.page], c.display);
        ASSERT_TRUE(set_text(shown, "-"));
        SetForegroundWindow(main);
        Sleep(300);
        const HCURSOR idle = foreground_cursor();
        ASSERT_TRUE(click(control(pages[c.page], c.button)));
        HCURSOR seen = idle;
        // Polled from here: text() would wait for the busy program.
        const DWORD start = GetTickCount();
        while (seen == idle && GetTickCount() - start < 3000) {
            seen = foreground_cursor();
            Sleep(20);
        }
        EXPECT_NE(idle, seen) << "the cursor did not change during the read";
        ASSERT_TRUE(wait_until([&] { return text(shown) != "-"; }, WAIT_LONG));
        EXPECT_TRUE(wait_until([&] { return foreground_cursor() == idle; }, WAIT_SHORT))
            << "the cursor was not given back";
    }
}

// Enter in a field where a value is typed or chosen is that value's Send;
// on a value shown it does nothing; the window never closes on it.
TEST_F(MainWindowKeys, EnterInAFieldSendsItsValueAndNeverCloses)
{
    ASSERT_TRUE(choose_tab(tab, 0));
    HWND field = control(pages[0], IDC_P1_POWEROFF_EDIT);
    ASSERT_TRUE(set_text(field, "42"));
    ASSERT_TRUE(focus_control(field));
    ASSERT_TRUE(sim_log_clear());
    press_key(field, VK_RETURN);
    HWND progress = nullptr;
    ASSERT_TRUE(wait_until([&] {
        for (HWND window : windows_of(run.app.pid())) {
            if (GetDlgItem(window, IDC_PROGRESS_POWEROFF)) {
                progress = window;
            }
        }
        return progress != nullptr;
    }, WAIT_LONG)) << "Enter did not send the power-off time";
    HWND box = wait_message_box(run.app.pid(), WAIT_LONG);
    ASSERT_NE(nullptr, box);
    ASSERT_TRUE(answer_message_box(box, IDOK));
    ASSERT_TRUE(wait_gone(box, WAIT_LONG));
    EXPECT_EQ(42, sim_get_number("poweroff"));
    expect_still_open();

    const int quiet[][2] = {{0, IDC_P1_POWEROFF_SHOW}, {3, IDC_P4_ADDRESS_SHOW}};
    for (const auto &q : quiet) {
        SCOPED_TRACE(q[1]);
        ASSERT_TRUE(choose_tab(tab, q[0]));
        ASSERT_TRUE(wait_until([&] { return is_visible(pages[q[0]]) != 0; }, WAIT_LONG));
        HWND shown = control(pages[q[0]], q[1]);
        ASSERT_TRUE(focus_control(shown));
        ASSERT_TRUE(sim_log_clear());
        press_key(shown, VK_RETURN);
        ASSERT_NO_FATAL_FAILURE(expect_still_open());
        EXPECT_TRUE(sim_log().empty());
        EXPECT_EQ(std::vector<HWND>{main}, windows_of(run.app.pid()));
    }
}
