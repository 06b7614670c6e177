// Page 3 in this process, over the resource module beside the test: the PIN
// code typed lives in its change's request and its field only until its
// send ends, whether the code was refused, its confirmation closed or
// different, or the change ran. Neither the application record nor the
// page's holds a copy afterwards.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "resources/resource.h"
#include "win32/app_state.h"
#include "window/pages.h"
#include "window/shown_settings.h"

namespace {

// How the windows that come up during one send are answered, by a timer
// that the modal loops dispatch.
struct Answers {
    HWND host;
    HWND page;
    const char *confirmation;  // typed into "CONF", or nullptr to close it
    std::vector<std::string> boxes;  // texts of the message boxes answered
    int progress_closed;
};

Answers *s_answers;

BOOL CALLBACK answer_window(HWND window, LPARAM)
{
    Answers &a = *s_answers;
    if (window == a.host || window == a.page || !IsWindowVisible(window))
        return TRUE;
    if (GetDlgItem(window, IDC_CONF_PIN) != NULL) {
        if (a.confirmation == nullptr) {
            PostMessageA(window, WM_CLOSE, 0, 0);
        } else {
            SetDlgItemTextA(window, IDC_CONF_PIN, a.confirmation);
            PostMessageA(window, WM_COMMAND, IDOK, 0);
        }
    } else if (GetDlgItem(window, IDC_PROGRESS_PINCODE) != NULL) {
        ++a.progress_closed;
        PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    } else {
        // A message box: its text is its static control's.
        char text[512] = "";
        GetDlgItemTextA(window, 0xFFFF, text, sizeof text);
        a.boxes.push_back(text);
        PostMessageA(window, WM_COMMAND, IDOK, 0);
    }
    return FALSE;
}

void CALLBACK on_tick(HWND, UINT, UINT_PTR, DWORD)
{
    EnumThreadWindows(GetCurrentThreadId(), answer_window, 0);
}

std::string resource_text(UINT id)
{
    char text[TEXT_MAX] = "";
    LoadStringA(g_app.resources, id, text, sizeof text);
    return text;
}

class PinWipe : public ::testing::Test {
protected:
    void SetUp() override
    {
        char path[MAX_PATH] = "";
        GetModuleFileNameA(NULL, path, MAX_PATH);
        std::string dll = path;
        dll = dll.substr(0, dll.find_last_of("\\/") + 1) + "vx318ut.dll";
        g_app.resources = LoadLibraryA(dll.c_str());
        ASSERT_NE(g_app.resources, nullptr) << "vx318ut.dll beside the test";
        // Nothing reaches a printer: the change dialog starts no worker.
        g_app.port_kind = PORT_UNSUPPORTED;
        lstrcpynA(g_app.printer_name, "VX-318 PIN wipe test", TEXT_MAX);
        host_ = CreateWindowExA(0, "STATIC", "host", WS_POPUP, 0, 0, 400, 300, NULL, NULL, NULL, NULL);
        ASSERT_NE(host_, nullptr);
        page_ = CreateDialogParamA(g_app.resources, RES_TAB3, host_, page3_proc, reinterpret_cast<LPARAM>(&shown_));
        ASSERT_NE(page_, nullptr);
        answers_.host = host_;
        answers_.page = page_;
        s_answers = &answers_;
        timer_ = SetTimer(NULL, 0, 50, on_tick);
    }
    void TearDown() override
    {
        KillTimer(NULL, timer_);
        s_answers = nullptr;
        DestroyWindow(host_);
        FreeLibrary(g_app.resources);
        g_app.resources = NULL;
    }

    // Chooses "with PIN code", types pin, presses Send and answers what
    // comes up until the send has ended.
    void send(const char *pin, const char *confirmation)
    {
        answers_.confirmation = confirmation;
        answers_.boxes.clear();
        answers_.progress_closed = 0;
        CheckRadioButton(page_, IDC_P3_PIN_WITHOUT, IDC_P3_PIN_WITH, IDC_P3_PIN_WITH);
        EnableWindow(GetDlgItem(page_, IDC_P3_PIN_EDIT), TRUE);
        SetDlgItemTextA(page_, IDC_P3_PIN_EDIT, pin);
        SendMessageA(page_, WM_COMMAND, IDC_P3_PIN_SEND, 0);
    }

    void expect_wiped(const char *pin)
    {
        const std::string code(pin);
        const std::string app(reinterpret_cast<const char *>(&g_app), sizeof g_app);
        const std::string page(reinterpret_cast<const char *>(&shown_), sizeof shown_);
        EXPECT_EQ(app.find(code), std::string::npos);
        EXPECT_EQ(page.find(code), std::string::npos);
        char field[TEXT_MAX] = "?";
        GetDlgItemTextA(page_, IDC_P3_PIN_EDIT, field, TEXT_MAX);
        EXPECT_STREQ(field, "");
    }

    HWND host_ = NULL;
    HWND page_ = NULL;
    UINT_PTR timer_ = 0;
    Answers answers_ = {};
    ShownSettings shown_ = {};
};

TEST_F(PinWipe, RecordHoldsNoCodeOnceASendHasEnded)
{
    const struct {
        const char *what;
        const char *pin;
        const char *confirmation;
        std::vector<std::string> boxes;
        int progress_closed;
    } cases[] = {
        {"refused", "123", "", {resource_text(IDS_PIN_BAD_LENGTH)}, 0},
        {"confirmation closed", "Ab12cd", nullptr, {}, 0},
        {"confirmation differs", "Ab12cd", "Ab12cD", {resource_text(IDS_PIN_MISMATCH)}, 0},
        {"change run", "Ab12cd", "Ab12cd", {}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        send(c.pin, c.confirmation);
        EXPECT_EQ(answers_.boxes, c.boxes);
        EXPECT_EQ(answers_.progress_closed, c.progress_closed);
        expect_wiped(c.pin);
    }
}

}  // namespace
