// Drives the real vx318ut.exe from a test program, only through its windows,
// the way a person would: start it, wait for its windows, read what they
// show, click, type, choose tabs and menu items, answer message boxes.
//
// Everything works across processes under Wine: WM_GETTEXT, CB_GETLBTEXT and
// WM_SETTEXT are marshalled in their wide forms (the ANSI forms come back
// unconverted, so the driver uses the wide ones and converts); messages
// without pointers (BM_CLICK, CB_GETCURSEL, TCM_GETCURSEL, key and mouse
// messages) need no marshalling. GetWindowText of another process's control
// gives only the text stored with the window, so text() sends WM_GETTEXT.
// Menus are not readable across processes under Wine, so a popup menu is
// worked with the keyboard, and its items are read from the resource module
// (menu_ids_from_module).
//
// Text reads wait for the program's thread (up to WAIT_LONG): while it is
// busy in a synchronous read of the printer they return when it is done.
//
// Actions are posted, never sent: a click that opens a modal dialog in the
// program would otherwise block the test until that dialog ends. Follow an
// action with one of the wait_* functions.
//
// Paths: the shard script exports Unix paths (VX318_BIN, VX318_SHOTS);
// windows_path() turns them into Z:\ paths.
#ifndef VX318UT_GUIDRIVER_H
#define VX318UT_GUIDRIVER_H

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace guidriver {

// Milliseconds. The test machine is shared and slow: waits are generous,
// and a wait that succeeds returns as soon as its condition holds.
const DWORD WAIT_LONG = 30000;
const DWORD WAIT_SHORT = 2000;

// ---- environment and paths ------------------------------------------------

// Value of an environment variable, "" when unset.
std::string env(const char *name);

// "/a/b" becomes "Z:\a\b"; a path that already has a drive is returned as is.
std::string windows_path(const std::string &path);

// The program under test: VX318_BIN\vx318ut.exe.
std::string app_exe();

// Directory of the program under test (VX318_BIN as a Windows path).
std::string bin_dir();

// Copies a file; 1 on success. Creates no directories.
int copy_file(const std::string &from, const std::string &to);

// A fresh empty directory under the temporary directory; removed with its
// files by the destructor.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

// ---- the process ------------------------------------------------------------

// One started program. The destructor ends it if it is still running, so a
// failed test never leaves a window behind for the next one.
class App {
public:
    App() = default;
    ~App();
    App(const App &) = delete;
    App &operator=(const App &) = delete;

    // Starts EXE. TAIL (UTF-8) is appended after the quoted program name and
    // one blank, exactly as given ("" gives a command line with no tail). ENV
    // holds extra "NAME=value" entries that override the test's own
    // environment. DIR is the working directory ("" keeps the test's).
    // 1 on success.
    int start(const std::string &exe, const std::string &tail,
              const std::vector<std::string> &env = {}, const std::string &dir = "");

    DWORD pid() const { return pid_; }
    HANDLE process() const { return process_; }

    // 1 when the process ended within TIMEOUT; its exit code in *CODE.
    int wait_exit(DWORD timeout, DWORD *code);
    int running() const;
    void kill();

private:
    HANDLE process_ = nullptr;
    DWORD pid_ = 0;
};

// ---- windows ----------------------------------------------------------------

// A visible top-level window of process PID. CLS and TITLE, when not null,
// must match exactly. The first finds one now (null when none), the second
// waits up to TIMEOUT.
HWND find_window(DWORD pid, const char *cls, const char *title);
HWND wait_window(DWORD pid, const char *cls, const char *title, DWORD timeout);

// Every visible top-level window of PID, in Z order.
std::vector<HWND> windows_of(DWORD pid);

// A visible dialog ("#32770") of PID; TITLE as above.
HWND wait_dialog(DWORD pid, const char *title, DWORD timeout);

// Waits until WINDOW no longer exists or is hidden. 1 when it went.
int wait_gone(HWND window, DWORD timeout);

// Polls CONDITION every POLL ms until it holds (1) or TIMEOUT passes (0).
int wait_until(const std::function<bool()> &condition, DWORD timeout, DWORD poll = 50);

HWND control(HWND dialog, int id);
std::string text(HWND window);

// UTF-8 text in UTF-16, for the wide calls.
std::wstring wide_of_utf8(const std::string &text);
std::string class_name(HWND window);
int is_visible(HWND window);
int is_enabled(HWND window);
int is_checked(HWND button);
RECT window_rect(HWND window);

// The window that has the keyboard focus in WINDOW's thread, null if none.
HWND focus_of(HWND window);

// ---- acting as a person -----------------------------------------------------

// Presses a button (posts BM_CLICK). 0 when the button is hidden or
// disabled, as a person could not press it then.
int click(HWND button);

// Replaces an edit field's text (WM_SETTEXT; the control notifies its
// parent with EN_CHANGE as it does for typing).
int set_text(HWND edit, const std::string &value);

// Posts a key press (WM_KEYDOWN and WM_KEYUP) to TARGET.
void press_key(HWND target, UINT vk);

// Escape to the window with the focus in WINDOW's thread, or to WINDOW.
void press_escape(HWND window);

// Types KEY with the keys of HELD down (VK_SHIFT, VK_CONTROL, VK_MENU) as
// the keyboard would (SendInput): the program's focused window gets it,
// with the key state that shortcuts look at. WINDOW, a top-level window of
// the program, is brought to the foreground first. 1 when the input went.
int type_keys(HWND window, const std::vector<WORD> &held, WORD key);

// The cursor of the foreground window's thread now, as the system shows it.
HCURSOR foreground_cursor();

// The clipboard's text, "" when it holds none; clear_clipboard empties it.
std::string clipboard_text();
int clear_clipboard();

// Moves the keyboard focus to CONTROL as the Tab key would, through the
// dialog manager of its top-level dialog (WM_NEXTDLGCTL), so that a push
// button becomes the default one. 1 once the focus is there within TIMEOUT.
int focus_control(HWND control, DWORD timeout = WAIT_LONG);

// Combo box items, in the system's code page or in CODE_PAGE, and
// selection (-1 when none).
std::vector<std::string> combo_items(HWND combo, UINT code_page = CP_ACP);
int combo_selection(HWND combo);

// Selects item INDEX as a mouse choice would: the selection changes and
// the parent gets CBN_SELCHANGE and CBN_SELENDOK. 0 when out of range.
int choose_combo_item(HWND combo, int index);

// Tab control: count, selection, and a choice by the keyboard (arrow keys
// to the tab control), so the parent gets a genuine TCN_SELCHANGE.
// choose_tab returns 1 when the selection reached INDEX within TIMEOUT.
int tab_count(HWND tab);
int tab_selection(HWND tab);
int choose_tab(HWND tab, int index, DWORD timeout = WAIT_LONG);

// Right mouse button at POINT, in WINDOW's client coordinates. The press
// goes to the deepest visible child under that point, as the real mouse's
// would, with the point in that child's coordinates.
int right_click(HWND window, POINT point);

// ---- popup menus --------------------------------------------------------------

// A visible popup menu ("#32768") of PID.
HWND find_popup_menu(DWORD pid);
HWND wait_popup_menu(DWORD pid, DWORD timeout);

// Chooses the INDEX-th item (0-based, separators not counted by the
// keyboard) with Down and Return; dismisses with Escape.
void choose_menu_item(HWND menu, int index);
void dismiss_menu(HWND menu);

// Command ids of submenu SUBMENU of menu NAME in the resource module
// MODULE_PATH, in order (0 for a separator). Empty when not loadable.
std::vector<UINT> menu_ids_from_module(const std::string &module_path, const char *name,
                                       int submenu);

// ---- message boxes ------------------------------------------------------------

enum IconKind {
    ICON_NONE,
    ICON_ERROR,          // red
    ICON_WARNING,        // yellow
    ICON_BLUE,           // information or question
    ICON_UNKNOWN,
};

struct MessageBoxInfo {
    std::string text;
    std::string caption;
    IconKind icon;
    std::vector<int> buttons;   // ids of the visible buttons, e.g. IDOK
};

// A visible message box of PID: a "#32770" with the text static 0xFFFF.
HWND find_message_box(DWORD pid);
HWND wait_message_box(DWORD pid, DWORD timeout);
int read_message_box(HWND box, MessageBoxInfo *info);

// Presses the box's button ID (IDOK, IDCANCEL, IDYES, IDNO). 0 when the box
// has no such button.
int answer_message_box(HWND box, int id);

// ---- pictures -----------------------------------------------------------------

// Takes what the screen shows of WINDOW into VX318_SHOTS/NAME.png (the
// directory is made when missing), once the window has stopped changing.
// The test prefix lets Wine draw frames itself, as Xvfb has no window
// manager. 1 on success.
int screenshot(HWND window, const std::string &name);

} // namespace guidriver

#endif
