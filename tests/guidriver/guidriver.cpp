#include "tests/guidriver/guidriver.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>

namespace guidriver {

namespace {

const int MESSAGE_BOX_TEXT = 0xFFFF;
const int MESSAGE_BOX_ICON = 1088;

// Under Wine the ANSI forms of text messages come back unconverted across
// processes; the wide forms are marshalled right.
std::string narrow(const wchar_t *text, int length, UINT code_page = CP_ACP)
{
    if (length <= 0) {
        return std::string();
    }
    int size = WideCharToMultiByte(code_page, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(code_page, 0, text, length, &result[0], size, nullptr, nullptr);
    return result;
}


// The filter and the result, handed through EnumWindows by address. A null cls or title matches
// any window.
struct Search {
    DWORD pid;
    const char *cls;
    const char *title;
    std::vector<HWND> found;
};

// Returns TRUE on every path, so the enumeration runs to its end. The tests go from cheap to
// costly: text() sends a message to the window and may wait for the answer, so it comes last.
BOOL CALLBACK collect_window(HWND window, LPARAM param)
{
    Search *search = reinterpret_cast<Search *>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != search->pid || !IsWindowVisible(window)) {
        return TRUE;
    }
    if (search->cls && class_name(window) != search->cls) {
        return TRUE;
    }
    if (search->title && text(window) != search->title) {
        return TRUE;
    }
    search->found.push_back(window);
    return TRUE;
}

std::vector<HWND> top_windows(DWORD pid, const char *cls, const char *title)
{
    Search search = {pid, cls, title, {}};
    EnumWindows(collect_window, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Direct children only, hidden ones included; grandchildren are not visited.
std::vector<HWND> children(HWND parent)
{
    std::vector<HWND> result;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        result.push_back(child);
    }
    return result;
}

int is_message_box(HWND dialog)
{
    HWND label = GetDlgItem(dialog, MESSAGE_BOX_TEXT);
    HWND icon = GetDlgItem(dialog, MESSAGE_BOX_ICON);
    if (!label || !icon || class_name(label) != "Static" || class_name(icon) != "Static") {
        return 0;
    }
    // Dialogs of the program may use 0xFFFF for their labels too; a message
    // box has nothing but its icon, its text and standard buttons.
    for (HWND child : children(dialog)) {
        int id = GetDlgCtrlID(child);
        // The standard ids run from IDOK (1) to IDCONTINUE (11), so a dialog with a button
        // numbered 1001, or with an edit field, is not taken for a message box.
        int standard_button = class_name(child) == "Button" && id >= IDOK && id <= IDCONTINUE;
        if (child != label && child != icon && !standard_button) {
            return 0;
        }
    }
    return 1;
}

// Empties the directory depth first, because RemoveDirectoryA takes only an empty one. Failures
// are passed over: a file that cannot be deleted stays, and so do the directories above it.
void remove_tree(const std::string &dir)
{
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((dir + "\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = entry.cFileName;
            // Following these two would recurse without end. The continue still evaluates the loop
            // condition, so the search moves on to the next entry.
            if (name == "." || name == "..") {
                continue;
            }
            std::string path = dir + "\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                remove_tree(path);
            } else {
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(find, &entry));
        // The search handle has to be closed before the directory is removed, as an open search
        // keeps it in use.
        FindClose(find);
    }
    RemoveDirectoryA(dir.c_str());
}

void make_dirs(const std::string &dir)
{
    // Starts past the drive prefix, so the path has to be absolute with a drive letter. "Z:\a\b"
    // creates "Z:\a" at i = 4 and "Z:\a\b" at i = 6. A directory that exists already just makes
    // its call fail, which does no harm.
    for (size_t i = 3; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '\\') {
            CreateDirectoryA(dir.substr(0, i).c_str(), nullptr);
        }
    }
}

// The current environment with each entry of extra replacing the variable of the same name.
// Entries must have the form NAME=value, since the name is cut at the equals sign.
std::string environment_block(const std::vector<std::string> &extra)
{
    std::vector<std::string> entries;
    char *strings = GetEnvironmentStringsA();
    for (const char *p = strings; p && *p; p += std::strlen(p) + 1) {
        entries.push_back(p);
    }
    FreeEnvironmentStringsA(strings);
    for (const std::string &add : extra) {
        // The equals sign stays in the name, so "PATH=" does not match "PATHEXT=". Case is ignored
        // in the comparison because Windows ignores it in variable names.
        std::string name = add.substr(0, add.find('=') + 1);
        for (auto it = entries.begin(); it != entries.end();) {
            if (it->size() >= name.size() && lstrcmpiA(it->substr(0, name.size()).c_str(), name.c_str()) == 0) {
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
        entries.push_back(add);
    }
    std::string block;
    for (const std::string &entry : entries) {
        block += entry;
        block += '\0';
    }
    // Each entry has its own zero; this extra one is the empty string that ends the block.
    block += '\0';
    return block;
}

// PNG with stored (uncompressed) deflate blocks: no library needed, and a
// screenshot is small enough that the size does not matter.
unsigned long crc32(const unsigned char *data, size_t size, unsigned long crc = 0)
{
    // The inversion here undoes the one at the return, so an earlier result passed as crc
    // continues the sum over further bytes.
    crc = ~crc & 0xFFFFFFFFul;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, which applies
            // the polynomial without a branch.
            crc = (crc >> 1) ^ (0xEDB88320ul & (0 - (crc & 1)));
        }
    }
    return ~crc & 0xFFFFFFFFul;
}

// Highest byte first, as PNG fields and the zlib checksum need it: 0x01020304 goes out as 01 02 03
// 04.
void put32(std::vector<unsigned char> &out, unsigned long value)
{
    out.push_back(static_cast<unsigned char>(value >> 24));
    out.push_back(static_cast<unsigned char>(value >> 16));
    out.push_back(static_cast<unsigned char>(value >> 8));
    out.push_back(static_cast<unsigned char>(value));
}

// The length counts the data alone, while the checksum covers type and data. type must have at
// least four characters.
void put_chunk(std::vector<unsigned char> &out, const char *type, const std::vector<unsigned char> &data)
{
    put32(out, static_cast<unsigned long>(data.size()));
    std::vector<unsigned char> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    put32(out, crc32(typed.data(), typed.size()));
}

// Expects rgb to hold width * height * 3 bytes, top row first and without padding between rows.
std::vector<unsigned char> encode_png(int width, int height, const std::vector<unsigned char> &rgb)
{
    std::vector<unsigned char> raw;
    for (int y = 0; y < height; ++y) {
        // Each row starts with its filter type; 0 means the bytes follow unchanged.
        raw.push_back(0);
        raw.insert(raw.end(), rgb.begin() + static_cast<size_t>(y) * width * 3,
                   rgb.begin() + static_cast<size_t>(y + 1) * width * 3);
    }
    std::vector<unsigned char> z = {0x78, 0x01};
    size_t pos = 0;
    do {
        // A stored block has a 16-bit length, so 65535 bytes is its limit. 70000 raw bytes make a
        // block of 65535 with flag 0 and one of 4465 with flag 1, the flag marking the last block.
        size_t len = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
        z.push_back(pos + len == raw.size() ? 1 : 0);
        // The length and then its complement, both low byte first, unlike the fields written by
        // put32.
        z.push_back(static_cast<unsigned char>(len));
        z.push_back(static_cast<unsigned char>(len >> 8));
        z.push_back(static_cast<unsigned char>(~len));
        z.push_back(static_cast<unsigned char>(~len >> 8));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + len);
        pos += len;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed bytes, filter bytes included, which closes the zlib stream.
    unsigned long a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);

    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    put32(header, static_cast<unsigned long>(width));
    put32(header, static_cast<unsigned long>(height));
    // Eight bits per channel, colour type 2 (RGB), then the standard compression and filter
    // methods and no interlacing.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", z);
    put_chunk(png, "IEND", {});
    return png;
}

// Pixels of a screen rectangle, top row first, as R, G, B.
int grab_screen(const RECT &rect, std::vector<unsigned char> *rgb)
{
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) {
        return 0;
    }
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so the first row in memory is the top row of
    // the screen.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel the rows need no padding, so pixel i lies at byte i * 4.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    int ok = 0;
    if (bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        ok = BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY) ? 1 : 0;
        // GDI may batch drawing calls; the copy has to be finished before the bits are read
        // directly.
        GdiFlush();
        const unsigned char *p = static_cast<const unsigned char *>(bits);
        // The bitmap stores blue, green, red and an unused byte, so the loop swaps the order and
        // drops the fourth.
        rgb->resize(static_cast<size_t>(width) * height * 3);
        for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
            (*rgb)[i * 3] = p[i * 4 + 2];
            (*rgb)[i * 3 + 1] = p[i * 4 + 1];
            (*rgb)[i * 3 + 2] = p[i * 4];
        }
        // A bitmap cannot be deleted while it is selected into a device context, so the old one
        // goes back first.
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ok;
}

// Sorts the pixels on screen into red, yellow and blue, leaves the rest uncounted, and lets the
// largest group decide.
IconKind icon_colour(HWND icon)
{
    std::vector<unsigned char> rgb;
    if (!grab_screen(window_rect(icon), &rgb)) {
        return ICON_UNKNOWN;
    }
    size_t red = 0, yellow = 0, blue = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        int r = rgb[i], g = rgb[i + 1], b = rgb[i + 2];
        if (r > 150 && g < 120 && b < 120) {
            ++red;
        } else if (r > 150 && g > 150 && b < 100) {
            ++yellow;
        } else if (b > 150 && r < 120) {
            ++blue;
        }
    }
    // A colour has to fill more than a twentieth of the area. A 32 by 32 icon has 1024 pixels, so
    // the limit is 51 and 52 are needed. On a tie red goes before yellow, and yellow before blue.
    size_t enough = rgb.size() / 3 / 20;
    if (red > enough && red >= yellow && red >= blue) {
        return ICON_ERROR;
    }
    if (yellow > enough && yellow >= blue) {
        return ICON_WARNING;
    }
    if (blue > enough) {
        return ICON_BLUE;
    }
    return ICON_UNKNOWN;
}

IconKind icon_kind(HWND icon)
{
    if (!icon || !IsWindowVisible(icon) || SendMessageA(icon, STM_GETICON, 0, 0) == 0) {
        return ICON_NONE;
    }
    // The kind is told from the screen: a box that has just opened on a
    // loaded machine may not have painted its icon yet.
    IconKind kind = ICON_UNKNOWN;
    // Each poll stores its reading in kind, so after a time-out the result is ICON_UNKNOWN.
    wait_until([&] { return (kind = icon_colour(icon)) != ICON_UNKNOWN; }, WAIT_SHORT * 3);
    return kind;
}

// Posts a key press and release with the lParam a real key would have: repeat count 1, the scan
// code from bit 16, and for the release bits 30 and 31 (was down, now going up). Posted keys do
// not change the keyboard state, so combinations with modifiers need type_keys.
void post_key(HWND target, UINT vk)
{
    UINT scan = MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
    PostMessageA(target, WM_KEYDOWN, vk, 1 | (scan << 16));
    PostMessageA(target, WM_KEYUP, vk, 1 | (scan << 16) | (1u << 30) | (1u << 31));
}

int is_transparent_to_mouse(HWND window)
{
    // Labels and group boxes let the mouse through to what lies below.
    std::string cls = class_name(window);
    if (cls == "Static") {
        return 1;
    }
    // The button type is a number in the low style bits, not a flag, so it has to be masked out
    // before comparing.
    LONG style = GetWindowLongA(window, GWL_STYLE);
    return cls == "Button" && (style & BS_TYPEMASK) == BS_GROUPBOX;
}

} // namespace

// ---- environment and paths ------------------------------------------------

std::string env(const char *name)
{
    char value[4096];
    DWORD size = GetEnvironmentVariableA(name, value, sizeof value);
    // When the value does not fit, the call returns the size it needs, which fails the second
    // test. Unset, empty and too long all give an empty string.
    return size > 0 && size < sizeof value ? std::string(value, size) : std::string();
}

// Turns a Unix path into one under Wine's Z: drive: "/tmp/x" becomes "Z:\tmp\x". Other paths pass
// unchanged, and an empty one stays empty, which screenshot relies on.
std::string windows_path(const std::string &path)
{
    if (path.empty() || path[0] != '/') {
        return path;
    }
    std::string result = "Z:" + path;
    for (char &c : result) {
        if (c == '/') {
            c = '\\';
        }
    }
    return result;
}

std::string bin_dir()
{
    return windows_path(env("VX318_BIN"));
}

std::string app_exe()
{
    return bin_dir() + "\\vx318ut.exe";
}

int copy_file(const std::string &from, const std::string &to)
{
    // FALSE lets the copy replace an existing file.
    return CopyFileA(from.c_str(), to.c_str(), FALSE) ? 1 : 0;
}

TempDir::TempDir()
{
    char base[MAX_PATH];
    GetTempPathA(sizeof base, base);
    static int counter = 0;
    char name[MAX_PATH];
    // GetTempPathA ends its path with a backslash, so none is added. The counter keeps two
    // directories made within the same clock tick apart.
    std::snprintf(name, sizeof name, "%svx318-%lu-%lu-%d", base, GetCurrentProcessId(),
                  GetTickCount(), ++counter);
    path_ = name;
    CreateDirectoryA(path_.c_str(), nullptr);
}

// Removes the directory with all it holds. An App that was started in it should be gone by then,
// since Windows does not remove the current directory of a running process.
TempDir::~TempDir()
{
    remove_tree(path_);
}

// ---- the process ------------------------------------------------------------

App::~App()
{
    kill();
}

int App::start(const std::string &exe, const std::string &tail,
               const std::vector<std::string> &extra_env, const std::string &dir)
{
    kill();
    std::string command = "\"" + exe + "\"";
    if (!tail.empty()) {
        command += " " + tail;
    }
    std::wstring line = wide_of_utf8(command);
    std::string block = environment_block(extra_env);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    const std::wstring wide_dir = wide_of_utf8(dir);
    if (!CreateProcessW(wide_of_utf8(exe).c_str(), &line[0], nullptr, nullptr, FALSE, 0,
                        const_cast<char *>(block.c_str()), dir.empty() ? nullptr : wide_dir.c_str(),
                        &startup, &info)) {
        return 0;
    }
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    pid_ = info.dwProcessId;
    return 1;
}

// Gives 0 when there is no process or it is still running after the timeout; *code is left alone
// then.
int App::wait_exit(DWORD timeout, DWORD *code)
{
    if (!process_ || WaitForSingleObject(process_, timeout) != WAIT_OBJECT_0) {
        return 0;
    }
    return GetExitCodeProcess(process_, code) ? 1 : 0;
}

int App::running() const
{
    // A wait of zero length tells running from ended. The exit code could not, as a process may
    // itself exit with the value of STILL_ACTIVE.
    return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

void App::kill()
{
    if (!process_) {
        return;
    }
    if (running()) {
        TerminateProcess(process_, 99);
        // TerminateProcess only starts the end of the process, so this waits for it before the
        // handle is closed.
        WaitForSingleObject(process_, WAIT_LONG);
    }
    CloseHandle(process_);
    process_ = nullptr;
    pid_ = 0;
}

// ---- windows ----------------------------------------------------------------

HWND find_window(DWORD pid, const char *cls, const char *title)
{
    std::vector<HWND> found = top_windows(pid, cls, title);
    return found.empty() ? nullptr : found.front();
}

HWND wait_window(DWORD pid, const char *cls, const char *title, DWORD timeout)
{
    HWND window = nullptr;
    // The condition stores what it finds, so window is still null if the time runs out.
    wait_until([&] { return (window = find_window(pid, cls, title)) != nullptr; }, timeout);
    return window;
}

std::vector<HWND> windows_of(DWORD pid)
{
    return top_windows(pid, nullptr, nullptr);
}

HWND wait_dialog(DWORD pid, const char *title, DWORD timeout)
{
    return wait_window(pid, "#32770", title, timeout);
}

// A window that is merely hidden counts as gone too.
int wait_gone(HWND window, DWORD timeout)
{
    return wait_until([&] { return !IsWindow(window) || !IsWindowVisible(window); }, timeout);
}

// Tests the condition before looking at the clock, so it runs at least once even with a timeout of
// 0. The wait can overrun by one poll and by the time the condition itself takes.
int wait_until(const std::function<bool()> &condition, DWORD timeout, DWORD poll)
{
    DWORD start = GetTickCount();
    for (;;) {
        if (condition()) {
            return 1;
        }
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms.
        if (GetTickCount() - start >= timeout) {
            return 0;
        }
        Sleep(poll);
    }
}

HWND control(HWND dialog, int id)
{
    return GetDlgItem(dialog, id);
}

std::string text(HWND window)
{
    // GetWindowText would give only the text stored with the window, which
    // for a combo box or an edit field of another process is not what shows.
    wchar_t buffer[4096] = L"";
    DWORD_PTR length = 0;
    // The timeout keeps a hung program from blocking the driver for good; it gives an empty string
    // instead. Text beyond 4095 characters is cut.
    if (!SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer), SMTO_NORMAL,
                             WAIT_LONG, &length)) {
        return std::string();
    }
    return narrow(buffer, static_cast<int>(length));
}

std::string class_name(HWND window)
{
    char buffer[256] = "";
    int length = GetClassNameA(window, buffer, sizeof buffer);
    return std::string(buffer, length > 0 ? length : 0);
}

int is_visible(HWND window)
{
    return IsWindowVisible(window) ? 1 : 0;
}

int is_enabled(HWND window)
{
    return IsWindowEnabled(window) ? 1 : 0;
}

int is_checked(HWND button)
{
    return SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

RECT window_rect(HWND window)
{
    // Stays all zero if the window no longer exists, which grab_screen then refuses as an empty
    // area.
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

// GetFocus sees only the caller's own thread, so the focus is asked of the thread that owns the
// window. A dead window gives thread 0, which GetGUIThreadInfo would take as the foreground
// thread, hence the test.
HWND focus_of(HWND window)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    DWORD thread = GetWindowThreadProcessId(window, nullptr);
    return thread && GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

// ---- acting as a person -----------------------------------------------------

int click(HWND button)
{
    if (!IsWindowVisible(button) || !IsWindowEnabled(button)) {
        return 0;
    }
    // Posted, not sent: a click that opens a modal dialog would hold a sent message until that
    // dialog closed.
    return PostMessageA(button, BM_CLICK, 0, 0) ? 1 : 0;
}

int set_text(HWND edit, const std::string &value)
{
    // With -1 the count includes the terminator. Should the conversion fail, the vector still
    // holds one zero and the control gets empty text.
    int size = MultiByteToWideChar(CP_ACP, 0, value.c_str(), -1, nullptr, 0);
    std::vector<wchar_t> wide(static_cast<size_t>(size > 0 ? size : 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, value.c_str(), -1, wide.data(), size);
    return SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.data())) ? 1 : 0;
}

void press_key(HWND target, UINT vk)
{
    post_key(target, vk);
}

void press_escape(HWND window)
{
    // A real key goes to the control with the focus, so this one does too; the window itself is
    // the fallback.
    HWND focus = focus_of(window);
    post_key(focus ? focus : window, VK_ESCAPE);
}

// Presses the held keys in order, strikes key, then releases the held keys in reverse. With Ctrl
// and Shift held that makes six events: Ctrl, Shift and key down, then key, Shift and Ctrl up.
int type_keys(HWND window, const std::vector<WORD> &held, WORD key)
{
    // SendInput names no target; its events go to whatever is in the foreground.
    SetForegroundWindow(window);
    std::vector<INPUT> inputs;
    auto add = [&](WORD vk, DWORD flags) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = flags;
        inputs.push_back(input);
    };
    for (WORD vk : held) {
        add(vk, 0);
    }
    add(key, 0);
    add(key, KEYEVENTF_KEYUP);
    for (auto vk = held.rbegin(); vk != held.rend(); ++vk) {
        add(*vk, KEYEVENTF_KEYUP);
    }
    const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    return sent == inputs.size() ? 1 : 0;
}

HCURSOR foreground_cursor()
{
    CURSORINFO info = {};
    info.cbSize = sizeof info;
    return GetCursorInfo(&info) ? info.hCursor : nullptr;
}

std::string clipboard_text()
{
    std::string result;
    // The clipboard can be open in another program; that gives an empty result, the same as having
    // no text.
    if (!OpenClipboard(nullptr)) {
        return result;
    }
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const wchar_t *wide = data ? static_cast<const wchar_t *>(GlobalLock(data)) : nullptr;
    if (wide) {
        int size = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
        if (size > 0) {
            std::vector<char> text(size);
            WideCharToMultiByte(CP_ACP, 0, wide, -1, text.data(), size, nullptr, nullptr);
            // Copied out before the unlock, as the memory belongs to the clipboard and must not be
            // used or freed afterwards.
            result = text.data();
        }
        GlobalUnlock(data);
    }
    CloseClipboard();
    return result;
}

int clear_clipboard()
{
    if (!OpenClipboard(nullptr)) {
        return 0;
    }
    const int emptied = EmptyClipboard() ? 1 : 0;
    CloseClipboard();
    return emptied;
}

int focus_control(HWND control, DWORD timeout)
{
    HWND dialog = GetAncestor(control, GA_ROOT);
    if (!dialog || !IsWindowVisible(control) || !IsWindowEnabled(control)) {
        return 0;
    }
    // TRUE says that the first parameter is a window handle. The dialog moves the focus itself,
    // which also keeps its default button right; SetFocus does not reach into another program's
    // thread.
    PostMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    return wait_until([&] { return focus_of(dialog) == control; }, timeout);
}

std::vector<std::string> combo_items(HWND combo, UINT code_page)
{
    std::vector<std::string> items;
    LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t buffer[1024] = L"";
        if (SendMessageW(combo, CB_GETLBTEXTLEN, i, 0) >= 1024) {
            items.push_back(std::string());
            continue;
        }
        LRESULT length = SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buffer));
        items.push_back(narrow(buffer, static_cast<int>(length), code_page));
    }
    return items;
}

int combo_selection(HWND combo)
{
    return static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
}

// CB_SETCURSEL does not notify the parent, so the messages that a user's choice would cause are
// posted after it. They reach the parent's queue in this order, and the call returns without
// waiting for them.
int choose_combo_item(HWND combo, int index)
{
    if (!IsWindowEnabled(combo) || index < 0 || index >= SendMessageA(combo, CB_GETCOUNT, 0, 0)) {
        return 0;
    }
    SendMessageA(combo, CB_SETCURSEL, index, 0);
    HWND parent = GetParent(combo);
    WPARAM id = static_cast<WPARAM>(GetDlgCtrlID(combo));
    PostMessageA(parent, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    PostMessageA(parent, WM_COMMAND, MAKEWPARAM(id, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo));
    return 1;
}

int tab_count(HWND tab)
{
    return static_cast<int>(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0));
}

int tab_selection(HWND tab)
{
    return static_cast<int>(SendMessageA(tab, TCM_GETCURSEL, 0, 0));
}

// Moves with arrow keys, since TCM_SETCURSEL would change the tab without the notifications that
// make a dialog switch pages. From tab 3 to tab 1 takes two presses of Left.
int choose_tab(HWND tab, int index, DWORD timeout)
{
    if (index < 0 || index >= tab_count(tab)) {
        return 0;
    }
    int current = tab_selection(tab);
    UINT key = index > current ? VK_RIGHT : VK_LEFT;
    for (int steps = index > current ? index - current : current - index; steps > 0; --steps) {
        post_key(tab, key);
    }
    return wait_until([&] { return tab_selection(tab) == index; }, timeout);
}

// point is in client coordinates of window. The search goes down to the innermost visible child
// there and stops above labels and group boxes, so that the click lands where a real one would.
int right_click(HWND window, POINT point)
{
    POINT screen = point;
    ClientToScreen(window, &screen);
    HWND target = window;
    for (;;) {
        POINT local = screen;
        ScreenToClient(target, &local);
        HWND child = ChildWindowFromPointEx(target, local, CWP_SKIPINVISIBLE);
        if (!child || child == target || is_transparent_to_mouse(child)) {
            break;
        }
        target = child;
    }
    // The message needs coordinates relative to the final target, not to the window the search
    // began with.
    POINT local = screen;
    ScreenToClient(target, &local);
    // The real pointer moves too, so that code asking for the cursor position finds the same
    // point.
    SetCursorPos(screen.x, screen.y);
    LPARAM at = MAKELPARAM(local.x, local.y);
    return PostMessageA(target, WM_RBUTTONDOWN, MK_RBUTTON, at) &&
           PostMessageA(target, WM_RBUTTONUP, 0, at);
}

// ---- popup menus --------------------------------------------------------------

HWND find_popup_menu(DWORD pid)
{
    return find_window(pid, "#32768", nullptr);
}

HWND wait_popup_menu(DWORD pid, DWORD timeout)
{
    return wait_window(pid, "#32768", nullptr, timeout);
}

void choose_menu_item(HWND menu, int index)
{
    // The first Down selects the first item of a popup that has none yet.
    for (int i = 0; i <= index; ++i) {
        post_key(menu, VK_DOWN);
    }
    post_key(menu, VK_RETURN);
}

void dismiss_menu(HWND menu)
{
    post_key(menu, VK_ESCAPE);
}

std::vector<UINT> menu_ids_from_module(const std::string &module_path, const char *name, int submenu)
{
    std::vector<UINT> ids;
    // Loaded as data only, so none of the module's code runs.
    HMODULE module = LoadLibraryExA(module_path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) {
        return ids;
    }
    HMENU menu = LoadMenuA(module, name);
    if (menu) {
        HMENU popup = GetSubMenu(menu, submenu);
        int count = popup ? GetMenuItemCount(popup) : 0;
        for (int i = 0; i < count; ++i) {
            // A separator gives 0 and an item that opens a submenu gives (UINT)-1, so each entry
            // keeps its place in the list.
            ids.push_back(GetMenuItemID(popup, i));
        }
        DestroyMenu(menu);
    }
    FreeLibrary(module);
    return ids;
}

// ---- message boxes ------------------------------------------------------------

HWND find_message_box(DWORD pid)
{
    for (HWND dialog : top_windows(pid, "#32770", nullptr)) {
        if (is_message_box(dialog)) {
            return dialog;
        }
    }
    return nullptr;
}

HWND wait_message_box(DWORD pid, DWORD timeout)
{
    HWND box = nullptr;
    wait_until([&] { return (box = find_message_box(pid)) != nullptr; }, timeout);
    return box;
}

// Leaves *info untouched unless box is a message box. Reading the icon can take a while, as
// icon_kind waits for it to be painted.
int read_message_box(HWND box, MessageBoxInfo *info)
{
    if (!is_message_box(box)) {
        return 0;
    }
    info->text = text(GetDlgItem(box, MESSAGE_BOX_TEXT));
    info->caption = text(box);
    info->icon = icon_kind(GetDlgItem(box, MESSAGE_BOX_ICON));
    info->buttons.clear();
    for (HWND child : children(box)) {
        if (class_name(child) == "Button" && IsWindowVisible(child)) {
            info->buttons.push_back(GetDlgCtrlID(child));
        }
    }
    return 1;
}

// Gives 0 if the box has no such button or it cannot be clicked. The click is posted, so wait_gone
// tells when the box has closed.
int answer_message_box(HWND box, int id)
{
    HWND button = GetDlgItem(box, id);
    return button && class_name(button) == "Button" ? click(button) : 0;
}

// ---- pictures -----------------------------------------------------------------

int screenshot(HWND window, const std::string &name)
{
    std::string dir = windows_path(env("VX318_SHOTS"));
    // Without VX318_SHOTS no picture is taken and the result is 0.
    if (dir.empty()) {
        return 0;
    }
    // A window that has just opened may still be painting: wait until two
    // grabs a moment apart agree.
    std::vector<unsigned char> rgb;
    std::vector<unsigned char> previous;
    RECT rect = window_rect(window);
    DWORD start = GetTickCount();
    do {
        // The last grab becomes previous and the new one overwrites rgb. On the first pass
        // previous is empty, so at least two grabs are made. If the picture never settles, the
        // last grab is saved once the time is out.
        previous.swap(rgb);
        Sleep(300);
        if (!grab_screen(rect, &rgb)) {
            return 0;
        }
    } while (rgb != previous && GetTickCount() - start < WAIT_SHORT * 5);
    std::vector<unsigned char> png = encode_png(rect.right - rect.left, rect.bottom - rect.top, rgb);
    make_dirs(dir);
    std::string path = dir + "\\" + name + ".png";
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return 0;
    }
    size_t written = std::fwrite(png.data(), 1, png.size(), file);
    // Closing writes out what is still buffered and can fail, so it counts towards success. It
    // happens even after a short write.
    int closed = std::fclose(file) == 0;
    return written == png.size() && closed;
}

std::wstring wide_of_utf8(const std::string &text)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], size);
    return wide;
}

} // namespace guidriver
