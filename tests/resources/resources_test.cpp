// The resource module is the contract between the program and its texts and
// templates: these tests read it the way the program does (by name and
// number) and check every identifier the program relies on.
#include "resources/resource.h"
#include "tests/resources/dialog_template.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/resources/bin_file.h"
#include "win32/resource_module.h"

namespace {

class ResourceModule : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // As the programs take it: mapped as data, by a handle that only
        // the resource calls take.
        module_ = open_resource_module(VX318UT_VERSION).module;
    }
    static void TearDownTestSuite()
    {
        if (module_ != nullptr)
            FreeLibrary(module_);
        module_ = nullptr;
    }
    void SetUp() override { ASSERT_NE(module_, nullptr) << "vx318ut.dll beside the test"; }

    // Gives an empty string for an identifier that is not in the module, since LoadStringA then
    // returns 0. Longer texts are cut to 259 characters.
    static std::string load(UINT id)
    {
        char text[260];
        int length = LoadStringA(module_, id, text, sizeof text);
        return std::string(text, length > 0 ? length : 0);
    }

    // Static because the suite's set-up and tear-down are static and run outside any one test
    // object.
    static HMODULE module_;
};

HMODULE ResourceModule::module_ = nullptr;

std::string lower(std::string text)
{
    // tolower is defined for unsigned char values, so a negative char must not reach it; hence the
    // parameter type of the lambda.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Controls with an identifier, as (id, lower-case class). Labels and group
// boxes carry -1 and are not part of the contract.
std::set<std::pair<int, std::string>> named_controls(const DialogTemplate &dlg)
{
    // A set makes the comparison independent of the order in the template. It also means that two
    // items with equal id and class count once.
    std::set<std::pair<int, std::string>> controls;
    // An id of -1 reads as 65535 when it comes from the 16-bit field of a DLGTEMPLATE and as -1
    // from the 32-bit field of a DLGTEMPLATEEX, so both forms are left out.
    for (const TemplateItem &item : dlg.items)
        if (item.id != -1 && item.id != 0xFFFF)
            controls.insert({item.id, lower(item.window_class)});
    return controls;
}

// Returns the first match, or null. The pointer leads into dlg.items, so it holds as long as dlg
// lives unchanged, and callers step from it to the neighbouring items.
const TemplateItem *find_item(const DialogTemplate &dlg, int id)
{
    for (const TemplateItem &item : dlg.items)
        if (item.id == id)
            return &item;
    return nullptr;
}

// Class names are compared after lower(), so these have to stay in lower case.
const char *const BUTTON = "button";
const char *const EDIT = "edit";
const char *const STATIC = "static";
const char *const COMBO = "combobox";
const char *const UPDOWN = "msctls_updown32";
const char *const PROGRESS = "msctls_progress32";
const char *const TAB = "systabcontrol32";

// Chooses the style rules in WindowKindsFitTheirUse: a PAGE is a frameless child, the other two
// are framed popups, and of those just TOP_LEVEL has a system menu.
enum TemplateKind { TOP_LEVEL, PAGE, PROGRESS_DIALOG };

// One template with its complete set of named controls; a control left out here fails the test as
// surely as one missing from the module.
struct TemplateCase {
    const char *name;
    TemplateKind kind;
    std::vector<std::pair<int, const char *>> controls;
};

const std::vector<TemplateCase> &template_cases()
{
    // Built on the first call and kept, so the reference returned stays valid for the tests that
    // follow.
    static const std::vector<TemplateCase> cases = {
        {RES_MAIN, TOP_LEVEL, {{IDC_MAIN_TAB, TAB}, {IDCANCEL, BUTTON}}},
        {RES_SELECT, TOP_LEVEL, {{IDC_SELECT_QUEUES, COMBO}, {IDOK, BUTTON}, {IDCANCEL, BUTTON}}},
        {RES_TAB1, PAGE, {
            {IDC_P1_POWEROFF_READ, BUTTON}, {IDC_P1_POWEROFF_SEND, BUTTON},
            {IDC_P1_POWEROFF_EDIT, EDIT}, {IDC_P1_POWEROFF_SPIN, UPDOWN},
            {IDC_P1_POWEROFF_SHOW, EDIT}, {IDC_P1_CMDSYS_READ, BUTTON},
            {IDC_P1_CMDSYS_SEND, BUTTON}, {IDC_P1_CMDSYS_COMBO, COMBO},
            {IDC_P1_CMDSYS_SHOW, EDIT}}},
        {RES_TAB2, PAGE, {
            {IDC_P2_AUTOSLEEP_EDIT, EDIT}, {IDC_P2_AUTOSLEEP_SPIN, UPDOWN},
            {IDC_P2_AUTOSLEEP_SHOW, EDIT}, {IDC_P2_AUTOSLEEP_READ, BUTTON},
            {IDC_P2_AUTOSLEEP_SEND, BUTTON}, {IDC_P2_SLEEPOFF_COMBO, COMBO},
            {IDC_P2_SLEEPOFF_READ, BUTTON}, {IDC_P2_SLEEPOFF_SEND, BUTTON},
            {IDC_P2_SLEEPOFF_SHOW, EDIT}, {IDC_P2_POWERSAVE_COMBO, COMBO},
            {IDC_P2_POWERSAVE_READ, BUTTON}, {IDC_P2_POWERSAVE_SEND, BUTTON},
            {IDC_P2_POWERSAVE_SHOW, EDIT}}},
        {RES_TAB3, PAGE, {
            {IDC_P3_DEVNAME_SHOW, EDIT}, {IDC_P3_DEVNAME_EDIT, EDIT},
            {IDC_P3_DEVNAME_READ, BUTTON}, {IDC_P3_DEVNAME_SEND, BUTTON},
            {IDC_P3_PIN_SHOW, EDIT}, {IDC_P3_PIN_WITHOUT, BUTTON},
            {IDC_P3_PIN_WITH, BUTTON}, {IDC_P3_PIN_READ, BUTTON},
            {IDC_P3_PIN_SEND, BUTTON}, {IDC_P3_PIN_EDIT, EDIT}}},
        {RES_TAB4, PAGE, {
            {IDC_P4_FIND_READ, BUTTON}, {IDC_P4_FIND_SEND, BUTTON},
            {IDC_P4_FIND_SHOW, EDIT}, {IDC_P4_FIND_COMBO, COMBO},
            {IDC_P4_ADDRESS_READ, BUTTON}, {IDC_P4_ADDRESS_SHOW, EDIT}}},
        {RES_ABOUT, TOP_LEVEL, {{IDOK, BUTTON}}},
        {RES_CONF, TOP_LEVEL, {{IDC_CONF_PIN, EDIT}, {IDOK, BUTTON}}},
        {RES_INIT, PROGRESS_DIALOG, {{IDC_PROGRESS_INIT, PROGRESS}}},
        {RES_POWEROFF, PROGRESS_DIALOG, {{IDC_PROGRESS_POWEROFF, PROGRESS}}},
        {RES_CMDSYS, PROGRESS_DIALOG, {{IDC_PROGRESS_CMDSYS, PROGRESS}}},
        {RES_AUTOSLEEP, PROGRESS_DIALOG, {{IDC_PROGRESS_AUTOSLEEP, PROGRESS}}},
        {RES_AUTOSLEEP_OFF, PROGRESS_DIALOG, {{IDC_PROGRESS_AUTOSLEEP_OFF, PROGRESS}}},
        {RES_POWERSAVE, PROGRESS_DIALOG, {{IDC_PROGRESS_POWERSAVE, PROGRESS}}},
        {RES_DEVNAME, PROGRESS_DIALOG, {{IDC_PROGRESS_DEVNAME, PROGRESS}}},
        {RES_PINCODE, PROGRESS_DIALOG, {{IDC_PROGRESS_PINCODE, PROGRESS}}},
        {RES_DEVICEFIND, PROGRESS_DIALOG, {{IDC_PROGRESS_DEVICEFIND, PROGRESS}}},
    };
    return cases;
}

// Called by EnumResourceNamesA for each dialog; names is the caller's set, passed through as an
// integer.
BOOL CALLBACK note_resource_name(HMODULE, LPCSTR, LPSTR name, LONG_PTR names)
{
    // A numbered resource has its number in place of the pointer, which must not be read as text.
    // Number 101 is noted as "#101", which matches none of the expected names and so shows up as
    // an extra.
    if (!IS_INTRESOURCE(name))
        reinterpret_cast<std::set<std::string> *>(names)->insert(name);
    else
        reinterpret_cast<std::set<std::string> *>(names)->insert("#" + std::to_string((UINT_PTR)name));
    // TRUE asks for the next name; FALSE would end the enumeration early.
    return TRUE;
}

// The module itself, not the table above, says which templates it holds:
// exactly these seventeen, none missing, none besides; and the table above
// looks into every one of them.
TEST_F(ResourceModule, HoldsSeventeenTemplates)
{
    // Written out as literals, not taken from the RES_ constants, so a changed constant does not
    // change the expectation along with it.
    const std::set<std::string> seventeen = {
        "MAIN", "SELECT", "TAB1", "TAB2", "TAB3", "TAB4", "ABOUT", "CONF", "INIT",
        "POWEROFF", "CMDSYS", "AUTOSLEEP", "AUTOSLEEP_OFF", "POWERSAVE", "DEVNAME", "PINCODE", "DEVICEFIND"};
    std::set<std::string> in_module;
    ASSERT_TRUE(EnumResourceNamesA(module_, RT_DIALOG, note_resource_name,
                                   reinterpret_cast<LONG_PTR>(&in_module)));
    EXPECT_EQ(in_module, seventeen);
    std::set<std::string> in_table;
    for (const TemplateCase &c : template_cases())
        in_table.insert(c.name);
    EXPECT_EQ(in_table, seventeen);
}

TEST_F(ResourceModule, EveryTemplateHoldsExactlyItsControls)
{
    for (const TemplateCase &c : template_cases()) {
        SCOPED_TRACE(c.name);
        DialogTemplate dlg;
        ASSERT_TRUE(read_dialog_template(module_, c.name, &dlg));
        // Turned into the same type that named_controls returns. Comparing whole sets catches a
        // missing control, an extra one and a right id with the wrong class.
        std::set<std::pair<int, std::string>> expected;
        for (const auto &control : c.controls)
            expected.insert({control.first, control.second});
        EXPECT_EQ(named_controls(dlg), expected);
    }
}

TEST_F(ResourceModule, UnnamedItemsAreOnlyLabelsGroupsAndIcons)
{
    for (const TemplateCase &c : template_cases()) {
        SCOPED_TRACE(c.name);
        DialogTemplate dlg;
        ASSERT_TRUE(read_dialog_template(module_, c.name, &dlg));
        for (const TemplateItem &item : dlg.items) {
            // Items with a real id are covered by the exact comparison in
            // EveryTemplateHoldsExactlyItsControls.
            if (item.id != -1)
                continue;
            std::string cls = lower(item.window_class);
            // The low four bits of a button style are a number, not separate flags. BS_GROUPBOX is
            // 7 and BS_AUTOCHECKBOX is 3, so testing single bits would confuse them.
            bool groupbox = cls == BUTTON && (item.style & 0xF) == BS_GROUPBOX;
            EXPECT_TRUE(cls == STATIC || groupbox) << item.text;
        }
    }
}

TEST_F(ResourceModule, WindowKindsFitTheirUse)
{
    for (const TemplateCase &c : template_cases()) {
        SCOPED_TRACE(c.name);
        DialogTemplate dlg;
        ASSERT_TRUE(read_dialog_template(module_, c.name, &dlg));
        // DS_SHELLFONT consists of two bits. A plain non-zero test would pass with one of them, so
        // the masked value is compared with the full constant.
        EXPECT_EQ(dlg.style & DS_SHELLFONT, static_cast<DWORD>(DS_SHELLFONT));
        EXPECT_EQ(dlg.font, "MS Shell Dlg");
        EXPECT_EQ(dlg.point_size, 8);
        // With WS_VISIBLE in its template a dialog would appear as soon as it is created, before
        // the program chooses to show it.
        EXPECT_FALSE(dlg.style & WS_VISIBLE);
        if (c.kind == PAGE) {
            EXPECT_TRUE(dlg.style & WS_CHILD);
            EXPECT_TRUE(dlg.style & DS_CONTROL);
            // One bit of the three is enough to fail: a page sits inside the main window and must
            // not bring a frame of its own.
            EXPECT_FALSE(dlg.style & (WS_POPUP | WS_BORDER | WS_DLGFRAME));
        } else {
            // The three styles are required together; comparing against the whole mask fails when
            // a single one is missing.
            DWORD frame = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
            EXPECT_EQ(dlg.style & frame, frame);
            EXPECT_FALSE(dlg.caption.empty());
            // The worker ends a progress dialog; a close box would only
            // offer a command that is ignored.
            EXPECT_EQ((dlg.style & WS_SYSMENU) != 0, c.kind == TOP_LEVEL);
        }
    }
}

// A control passes when its style, reduced to mask, equals value. A bit that is in mask but not in
// value must therefore be clear, which is how a row can forbid a style.
struct StyleCase {
    const char *name;
    int id;
    DWORD mask;
    DWORD value;
};

TEST_F(ResourceModule, ControlsCarryTheStylesTheProgramNeeds)
{
    const DWORD updown = UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS;
    // The combo box type is a number in the low two bits: CBS_SIMPLE is 1, CBS_DROPDOWN 2 and
    // CBS_DROPDOWNLIST 3, so the mask 0x3 must cover both. For the radio buttons the mask includes
    // WS_GROUP each time, but just the first has it in its value: it opens the group, and the
    // second must not start another.
    const StyleCase cases[] = {
        {RES_SELECT, IDC_SELECT_QUEUES, 0x3, CBS_DROPDOWNLIST},
        {RES_TAB1, IDC_P1_CMDSYS_COMBO, 0x3, CBS_DROPDOWNLIST},
        {RES_TAB2, IDC_P2_SLEEPOFF_COMBO, 0x3, CBS_DROPDOWNLIST},
        {RES_TAB2, IDC_P2_POWERSAVE_COMBO, 0x3, CBS_DROPDOWNLIST},
        {RES_TAB4, IDC_P4_FIND_COMBO, 0x3, CBS_DROPDOWNLIST},
        {RES_TAB1, IDC_P1_POWEROFF_SPIN, updown, updown},
        {RES_TAB2, IDC_P2_AUTOSLEEP_SPIN, updown, updown},
        {RES_CONF, IDC_CONF_PIN, ES_PASSWORD, ES_PASSWORD},
        {RES_TAB3, IDC_P3_PIN_WITHOUT, 0xF | WS_GROUP, BS_AUTORADIOBUTTON | WS_GROUP},
        {RES_TAB3, IDC_P3_PIN_WITH, 0xF | WS_GROUP, BS_AUTORADIOBUTTON},
        // Ends the radio group, so the arrow keys stay with the two choices.
        {RES_TAB3, IDC_P3_PIN_EDIT, WS_GROUP | WS_TABSTOP, WS_GROUP | WS_TABSTOP},
        // The PIN code typed is never shown.
        {RES_TAB3, IDC_P3_PIN_EDIT, ES_PASSWORD, ES_PASSWORD},
        {RES_TAB3, IDC_P3_DEVNAME_EDIT, ES_PASSWORD, 0},
    };
    for (const StyleCase &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.id));
        DialogTemplate dlg;
        ASSERT_TRUE(read_dialog_template(module_, c.name, &dlg));
        const TemplateItem *item = find_item(dlg, c.id);
        // Stops before the dereference below when the template lacks the control.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->style & c.mask, c.value);
    }
}

// A current value is a read-only field that Tab reaches, right after its
// label, so that a screen reader names it and its text can be copied.
TEST_F(ResourceModule, CurrentValuesAreReadOnlyFieldsRightAfterTheirLabel)
{
    const std::pair<const char *, std::vector<int>> cases[] = {
        {RES_TAB1, {IDC_P1_POWEROFF_SHOW, IDC_P1_CMDSYS_SHOW}},
        {RES_TAB2, {IDC_P2_AUTOSLEEP_SHOW, IDC_P2_SLEEPOFF_SHOW, IDC_P2_POWERSAVE_SHOW}},
        {RES_TAB3, {IDC_P3_DEVNAME_SHOW, IDC_P3_PIN_SHOW}},
        {RES_TAB4, {IDC_P4_FIND_SHOW, IDC_P4_ADDRESS_SHOW}},
    };
    for (const auto &c : cases) {
        DialogTemplate dlg;
        ASSERT_TRUE(read_dialog_template(module_, c.first, &dlg));
        for (int id : c.second) {
            SCOPED_TRACE(std::string(c.first) + " " + std::to_string(id));
            const TemplateItem *item = find_item(dlg, id);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(lower(item->window_class), EDIT);
            // ES_PASSWORD is in the mask and not in the expected value, so a current value shown
            // as dots fails as well.
            EXPECT_EQ(item->style & (ES_READONLY | WS_TABSTOP | ES_PASSWORD),
                      static_cast<DWORD>(ES_READONLY | WS_TABSTOP));
            // The first item has nothing before it, so this must hold before item[-1] is read.
            ASSERT_GT(item, dlg.items.data());
            // Template order is the order in which the controls are created, and assistive tools
            // take a field's name from the static text just before it.
            EXPECT_EQ(lower(item[-1].window_class), STATIC);
            EXPECT_TRUE(item[-1].id == -1 || item[-1].id == 0xFFFF) << item[-1].id;
            EXPECT_FALSE(item[-1].text.empty());
        }
    }
}

// Every field of a page has a label of its own right before it: the PIN
// code field's is not the radio button before it.
TEST_F(ResourceModule, FieldsFollowTheirOwnLabel)
{
    const std::pair<const char *, int> cases[] = {
        {RES_TAB1, IDC_P1_POWEROFF_EDIT}, {RES_TAB1, IDC_P1_CMDSYS_COMBO},
        {RES_TAB2, IDC_P2_AUTOSLEEP_EDIT}, {RES_TAB2, IDC_P2_SLEEPOFF_COMBO},
        {RES_TAB2, IDC_P2_POWERSAVE_COMBO}, {RES_TAB3, IDC_P3_DEVNAME_EDIT},
        {RES_TAB3, IDC_P3_PIN_EDIT}, {RES_TAB4, IDC_P4_FIND_COMBO},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.first) + " " + std::to_string(c.second));
        DialogTemplate dlg;
        ASSERT_TRUE(read_dialog_template(module_, c.first, &dlg));
        const TemplateItem *item = find_item(dlg, c.second);
        ASSERT_NE(item, nullptr);
        // Guards item[-1] below against a field that is the first item.
        ASSERT_GT(item, dlg.items.data());
        EXPECT_EQ(lower(item[-1].window_class), STATIC);
        // The letter after '&' in a label moves the focus to the next control that can take it, so
        // a label without one leaves its field with no shortcut.
        EXPECT_NE(item[-1].text.find('&'), std::string::npos) << item[-1].text;
    }
}

// With UDS_AUTOBUDDY an up-down control attaches itself to the window that comes before it. An
// item placed between the two would become the buddy, and the edit field would no longer follow
// the arrows.
TEST_F(ResourceModule, UpDownControlsFollowTheirEditField)
{
    const std::pair<const char *, std::pair<int, int>> cases[] = {
        {RES_TAB1, {IDC_P1_POWEROFF_EDIT, IDC_P1_POWEROFF_SPIN}},
        {RES_TAB2, {IDC_P2_AUTOSLEEP_EDIT, IDC_P2_AUTOSLEEP_SPIN}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        DialogTemplate dlg;
        ASSERT_TRUE(read_dialog_template(module_, c.first, &dlg));
        const TemplateItem *edit = find_item(dlg, c.second.first);
        ASSERT_NE(edit, nullptr);
        // Makes sure that there is an item after the edit field before edit[1] is read.
        ASSERT_LT(edit + 1, dlg.items.data() + dlg.items.size());
        EXPECT_EQ(edit[1].id, c.second.second);
    }
}

TEST_F(ResourceModule, UserControlsAreReachableWithTheTabKey)
{
    for (const TemplateCase &c : template_cases()) {
        SCOPED_TRACE(c.name);
        DialogTemplate dlg;
        ASSERT_TRUE(read_dialog_template(module_, c.name, &dlg));
        for (const TemplateItem &item : dlg.items) {
            std::string cls = lower(item.window_class);
            // The second radio button shares the tab stop of the first and is reached with the
            // arrow keys, so it is exempt. The kind is tested too, so an equal id in another sort
            // of dialog gets no exemption.
            bool second_radio = item.id == IDC_P3_PIN_WITH && c.kind == PAGE;
            // Push buttons, radio buttons and the like count as input; a group box has the same
            // window class but takes no focus.
            bool input = cls == EDIT || cls == COMBO || cls == TAB
                         || (cls == BUTTON && (item.style & 0xF) != BS_GROUPBOX);
            if (input && !second_radio) {
                EXPECT_TRUE(item.style & WS_TABSTOP) << item.id;
            }
        }
    }
}

TEST_F(ResourceModule, ControlsLieInsideTheirTemplate)
{
    for (const TemplateCase &c : template_cases()) {
        SCOPED_TRACE(c.name);
        DialogTemplate dlg;
        ASSERT_TRUE(read_dialog_template(module_, c.name, &dlg));
        for (const TemplateItem &item : dlg.items) {
            std::string cls = lower(item.window_class);
            if (cls == UPDOWN)
                continue;   // placed beside its buddy at run time
            // A combo box's height is its drop-down list; its field is one line.
            int height = cls == COMBO ? 12 : item.cy;
            EXPECT_GE(item.x, 0) << item.id << " " << item.text;
            EXPECT_GE(item.y, 0) << item.id << " " << item.text;
            // Positions and sizes are both in dialog units relative to the template, so they
            // compare without conversion. An item may touch the right or lower edge but not pass
            // it.
            EXPECT_LE(item.x + item.cx, dlg.cx) << item.id << " " << item.text;
            EXPECT_LE(item.y + height, dlg.cy) << item.id << " " << item.text;
        }
    }
}

// The pages are laid over the tab control's display area, which loses the
// tab row (about 14 units) and a border on each side.
TEST_F(ResourceModule, PagesFitTheTabControl)
{
    DialogTemplate main_dlg;
    ASSERT_TRUE(read_dialog_template(module_, RES_MAIN, &main_dlg));
    const TemplateItem *tab = find_item(main_dlg, IDC_MAIN_TAB);
    // The tab control's size is the limit for each page below, so the test cannot go on without
    // it.
    ASSERT_NE(tab, nullptr);
    for (const char *page : {RES_TAB1, RES_TAB2, RES_TAB3, RES_TAB4}) {
        SCOPED_TRACE(page);
        DialogTemplate dlg;
        ASSERT_TRUE(read_dialog_template(module_, page, &dlg));
        // A tab control of 200 by 150 units has room for a page of up to 196 by 132: 4 units go to
        // the borders across, and 18 to the tab row and borders down.
        EXPECT_LE(dlg.cx + 4, tab->cx);
        EXPECT_LE(dlg.cy + 18, tab->cy);
    }
}

// Letters after '&' in one template, in the order they appear.
std::vector<char> mnemonics(const DialogTemplate &dlg)
{
    std::vector<char> letters;
    for (const TemplateItem &item : dlg.items) {
        const std::string &text = item.text;
        // Stops one short of the end because the next character is read as well; a '&' at the very
        // end has no letter and is passed over.
        for (size_t i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != '&')
                continue;
            // A doubled '&&' displays a plain ampersand and marks no letter. "A&&B &Close" gives
            // just 'c'. Letters are lowered because shortcuts ignore case.
            if (text[i + 1] != '&')
                letters.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1]))));
            // Steps over the character just examined. Without this the second '&' of "&&C" would
            // be taken as a marker and C counted as a shortcut.
            ++i;
        }
    }
    return letters;
}

// The tab captions and Close are there whichever page is shown: none of
// their letters may be one that a page or another of them uses.
TEST_F(ResourceModule, TabCaptionsAndCloseHaveLettersNoPageUses)
{
    std::vector<char> window_letters;
    for (UINT id : {IDS_TAB1, IDS_TAB2, IDS_TAB3, IDS_TAB4}) {
        char text[260] = "";
        ASSERT_GT(LoadStringA(module_, id, text, sizeof text), 0);
        // The caption is wrapped as the single item of a template so that mnemonics can be used on
        // it. That function reads nothing but the items, so the other members can stay unset.
        DialogTemplate caption;
        caption.items.push_back(TemplateItem{});
        caption.items.back().text = text;
        const std::vector<char> letters = mnemonics(caption);
        EXPECT_EQ(letters.size(), 1u) << text;
        window_letters.insert(window_letters.end(), letters.begin(), letters.end());
    }
    DialogTemplate main_dlg;
    ASSERT_TRUE(read_dialog_template(module_, RES_MAIN, &main_dlg));
    const std::vector<char> main_letters = mnemonics(main_dlg);
    // The main template holds the tab control and the Close button, so one letter is expected from
    // it; the four captions are strings and are not part of the template.
    EXPECT_EQ(main_letters.size(), 1u) << "Close has no letter";
    window_letters.insert(window_letters.end(), main_letters.begin(), main_letters.end());
    std::set<char> unique(window_letters.begin(), window_letters.end());
    // Four captions and Close give five letters when the checks above hold. If two were alike, the
    // set would shrink to four while the list keeps five.
    EXPECT_EQ(unique.size(), window_letters.size());

    for (const char *page : {RES_TAB1, RES_TAB2, RES_TAB3, RES_TAB4}) {
        SCOPED_TRACE(page);
        DialogTemplate dlg;
        ASSERT_TRUE(read_dialog_template(module_, page, &dlg));
        // Repeats within a page are left to MnemonicsAreUniqueWithinATemplate; here each letter is
        // held just against those of the main window.
        for (char letter : mnemonics(dlg))
            EXPECT_EQ(unique.count(letter), 0u) << letter;
    }
}

TEST_F(ResourceModule, MnemonicsAreUniqueWithinATemplate)
{
    for (const TemplateCase &c : template_cases()) {
        SCOPED_TRACE(c.name);
        DialogTemplate dlg;
        ASSERT_TRUE(read_dialog_template(module_, c.name, &dlg));
        std::vector<char> letters = mnemonics(dlg);
        std::set<char> unique(letters.begin(), letters.end());
        // The set drops repeats and the list keeps them, so the sizes differ as soon as one letter
        // is used twice.
        EXPECT_EQ(unique.size(), letters.size());
        if (c.kind == PAGE) {
            EXPECT_GE(letters.size(), 3u);
        }
    }
}

// What the caller passes when formatting a string, and so which placeholder it must hold: none,
// one %s or one %lu.
enum Argument { NO_ARGUMENT, TEXT_ARGUMENT, ERROR_CODE };

const std::vector<std::pair<UINT, Argument>> &string_cases()
{
    static const std::vector<std::pair<UINT, Argument>> cases = [] {
        std::vector<std::pair<UINT, Argument>> list = {
            {IDS_TAB1, NO_ARGUMENT}, {IDS_TAB2, NO_ARGUMENT}, {IDS_TAB3, NO_ARGUMENT},
            {IDS_TAB4, NO_ARGUMENT}, {IDS_POWERSAVE_2, NO_ARGUMENT},
            {IDS_POWERSAVE_1, NO_ARGUMENT}, {IDS_POWERSAVE_0, NO_ARGUMENT},
            {IDS_PIN_STATE_ON, NO_ARGUMENT}, {IDS_PIN_STATE_OFF, NO_ARGUMENT},
            {IDS_FIND_0, NO_ARGUMENT}, {IDS_FIND_1, NO_ARGUMENT},
            {IDS_CMDSYS_1, NO_ARGUMENT}, {IDS_CMDSYS_0, NO_ARGUMENT},
            {IDS_CMDSYS_3, NO_ARGUMENT}, {IDS_PLACEHOLDER, NO_ARGUMENT},
            {IDS_MAIN_TITLE, TEXT_ARGUMENT},
            {IDS_ERR_OPEN, ERROR_CODE}, {IDS_ERR_READ_LINE, ERROR_CODE},
            {IDS_ERR_PARSE_MODE, ERROR_CODE}, {IDS_ERR_WRITE_LINE, ERROR_CODE},
            {IDS_ERR_READ_TIMEOUTS, ERROR_CODE}, {IDS_ERR_WRITE_TIMEOUTS, ERROR_CODE},
            {IDS_ERR_MODEL, ERROR_CODE},
            {IDS_ERR_STATUS, ERROR_CODE}, {IDS_ERR_POWEROFF_SET, ERROR_CODE},
            {IDS_ERR_POWEROFF_READ, ERROR_CODE}, {IDS_ERR_POWEROFF_DIFF, ERROR_CODE},
            {IDS_ERR_CMDSYS_SET, ERROR_CODE}, {IDS_ERR_CMDSYS_READ, ERROR_CODE},
            {IDS_ERR_CMDSYS_DIFF, ERROR_CODE}, {IDS_ERR_AUTOSLEEP_SET, ERROR_CODE},
            {IDS_ERR_AUTOSLEEP_READ, ERROR_CODE}, {IDS_ERR_AUTOSLEEP_DIFF, ERROR_CODE},
            {IDS_ERR_SLEEPOFF_SET, ERROR_CODE}, {IDS_ERR_SLEEPOFF_READ, ERROR_CODE},
            {IDS_ERR_SLEEPOFF_DIFF, ERROR_CODE}, {IDS_ERR_POWERSAVE_SET, ERROR_CODE},
            {IDS_ERR_POWERSAVE_READ, ERROR_CODE}, {IDS_ERR_POWERSAVE_DIFF, ERROR_CODE},
            {IDS_ERR_DEVNAME_SET, ERROR_CODE}, {IDS_ERR_DEVNAME_READ, ERROR_CODE},
            {IDS_ERR_DEVNAME_DIFF, ERROR_CODE}, {IDS_ERR_PINCODE_SET, ERROR_CODE},
            {IDS_ERR_PINCODE_READ, ERROR_CODE}, {IDS_ERR_PINCODE_DIFF, ERROR_CODE},
            {IDS_ERR_RESET, ERROR_CODE}, {IDS_READ_FAILED, ERROR_CODE},
            {IDS_READ_UNSUPPORTED, NO_ARGUMENT}, {IDS_RESET_UNSUPPORTED, NO_ARGUMENT},
            {IDS_NO_PORT_LIBRARY, NO_ARGUMENT}, {IDS_QUEUE_LIST_FAILED, ERROR_CODE},
            {IDS_NO_DRIVER_KEY, NO_ARGUMENT}, {IDS_DEVNAME_BAD_CHAR, NO_ARGUMENT},
            {IDS_DEVNAME_BAD_LENGTH, NO_ARGUMENT}, {IDS_PIN_BAD_CHAR, NO_ARGUMENT},
            {IDS_PIN_MISMATCH, NO_ARGUMENT}, {IDS_PIN_BAD_LENGTH, NO_ARGUMENT},
            {IDS_NUMBER_RANGE, NO_ARGUMENT}, {IDS_PIN_CHOOSE, NO_ARGUMENT},
            {IDS_CHANGE_DONE, NO_ARGUMENT}, {IDS_RESET_ASK, NO_ARGUMENT},
            {IDS_RESET_DONE, NO_ARGUMENT}, {IDS_CHANGE_DONE_SERIAL, NO_ARGUMENT},
            {IDS_RESET_DONE_SERIAL, NO_ARGUMENT}, {IDS_CAPTION, NO_ARGUMENT},
            {IDS_FIRMWARE_ASK, NO_ARGUMENT}, {IDS_RESET_STOPPED, ERROR_CODE},
            {IDS_CHANGE_STOPPED, ERROR_CODE}, {IDS_PRINTER_BUSY, NO_ARGUMENT},
            {IDS_RESET_UNANSWERED, ERROR_CODE}, {IDS_CHANGE_UNSAVED, NO_ARGUMENT},
            {IDS_LOCK_OTHER_USER, NO_ARGUMENT}, {IDS_JOURNAL_UNWRITABLE, NO_ARGUMENT},
            {IDS_LEFT_ON_FILE, NO_ARGUMENT}, {IDS_WAIT_FOR_RUN, NO_ARGUMENT},
        };
        for (UINT i = 0; i < 9; ++i)
            list.push_back({IDS_SLEEPOFF_FIRST + i, NO_ARGUMENT});
        return list;
    }();
    return cases;
}

// Goes on one character after each hit, so overlapping hits count too: "%%" contains "%" twice.
int count_of(const std::string &text, const std::string &part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_F(ResourceModule, EveryStringLoadsAndFitsItsBuffer)
{
    for (const auto &c : string_cases()) {
        SCOPED_TRACE(c.first);
        std::string text = load(c.first);
        // Catches an identifier with no string behind it, for which load gives an empty text.
        EXPECT_FALSE(text.empty());
        // A string too long for the buffer in load comes back cut to 259 characters, which still
        // fails this limit.
        EXPECT_LT(text.size(), 200u);   // room left for the formatted argument
    }
}

TEST_F(ResourceModule, FormatStringsHoldOnlyThePlaceholderTheirArgumentNeeds)
{
    for (const auto &c : string_cases()) {
        SCOPED_TRACE(c.first);
        std::string text = load(c.first);
        switch (c.second) {
        case NO_ARGUMENT:
            EXPECT_EQ(count_of(text, "%"), 0) << text;
            break;
        case TEXT_ARGUMENT:
            // Two counts are needed. The first allows a single percent sign in the text, the
            // second requires that it belongs to %s; "100% of %s" passes the second but fails the
            // first.
            EXPECT_EQ(count_of(text, "%"), 1) << text;
            EXPECT_EQ(count_of(text, "%s"), 1) << text;
            break;
        case ERROR_CODE:
            EXPECT_EQ(count_of(text, "%"), 1) << text;
            // The argument is an unsigned 32-bit error code, so %d or %ld would not do: large
            // codes would appear as negative numbers.
            EXPECT_EQ(count_of(text, "%lu"), 1) << text;
            break;
        }
    }
}

TEST_F(ResourceModule, FormattedMessagesShowTheirArgument)
{
    for (const auto &c : string_cases()) {
        if (c.second == NO_ARGUMENT)
            continue;
        SCOPED_TRACE(c.first);
        std::string format = load(c.first);
        char text[260];
        std::string expected;
        if (c.second == TEXT_ARGUMENT) {
            wsprintfA(text, format.c_str(), "Quillon VX-318");
            expected = "Quillon VX-318";
        } else {
            // The largest 32-bit value shows the difference between signed and unsigned: read as
            // signed it would print as -1. It is also the longest such number, with ten digits.
            wsprintfA(text, format.c_str(), static_cast<unsigned long>(4294967295UL));
            expected = "4294967295";
        }
        EXPECT_NE(std::string(text).find(expected), std::string::npos) << text;
        // A percent sign left over means that part of the format was not consumed as a
        // placeholder.
        EXPECT_EQ(std::string(text).find('%'), std::string::npos) << text;
    }
}

// Every message ends with its full stop, a formatted one after its number
// too: the console joins messages into one line, and a note may follow.
TEST_F(ResourceModule, EveryMessageEndsWithItsFullStop)
{
    std::vector<UINT> messages = {
        IDS_READ_UNSUPPORTED, IDS_NO_PORT_LIBRARY, IDS_RESET_UNSUPPORTED, IDS_NO_DRIVER_KEY,
        IDS_DEVNAME_BAD_CHAR, IDS_DEVNAME_BAD_LENGTH, IDS_PIN_BAD_CHAR, IDS_PIN_MISMATCH,
        IDS_PIN_BAD_LENGTH, IDS_NUMBER_RANGE, IDS_PIN_CHOOSE, IDS_CHANGE_DONE,
        IDS_RESET_ASK, IDS_RESET_DONE, IDS_CHANGE_DONE_SERIAL, IDS_RESET_DONE_SERIAL,
        IDS_FIRMWARE_ASK, IDS_PRINTER_BUSY, IDS_CHANGE_UNSAVED,
    };
    for (const auto &c : string_cases()) {
        if (c.second == ERROR_CODE)
            messages.push_back(c.first);
    }
    for (UINT id : messages) {
        SCOPED_TRACE(id);
        char text[260];
        wsprintfA(text, load(id).c_str(), 10054UL);
        const std::string shown = text;
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), '.') << shown;
    }
}

TEST_F(ResourceModule, ErrorCodeOfTheOpenFailureAppears)
{
    char text[260];
    // The string returned by load lives until the end of this statement, so its characters are
    // valid during the call.
    wsprintfA(text, load(IDS_ERR_OPEN).c_str(), 1234UL);
    EXPECT_NE(std::string(text).find("1234"), std::string::npos);
}

// Pages look labels up by their text, and two of them select "the first
// item that begins with" a label: no label of a list may begin another.
TEST_F(ResourceModule, ChoiceLabelsCanBeToldApart)
{
    // The empty list at the end is filled with the nine sleep-off labels by the loop below.
    std::vector<std::vector<UINT>> lists = {
        {IDS_CMDSYS_0, IDS_CMDSYS_1, IDS_CMDSYS_3},
        {IDS_POWERSAVE_2, IDS_POWERSAVE_1, IDS_POWERSAVE_0},
        {IDS_FIND_0, IDS_FIND_1},
        {IDS_PIN_STATE_ON, IDS_PIN_STATE_OFF},
        {},
    };
    for (UINT i = 0; i < 9; ++i)
        lists.back().push_back(IDS_SLEEPOFF_FIRST + i);
    for (const auto &ids : lists) {
        // Pairs are tried both ways round, because one label beginning another does not hold in
        // reverse.
        for (UINT a : ids) {
            for (UINT b : ids) {
                if (a == b)
                    continue;
                std::string first = load(a);
                std::string second = load(b);
                // Compares the start of second, as long as first, with first. "5 min" against "5
                // minutes" gives 0 and fails; a second label shorter than first cannot match. Two
                // equal labels fail as well, and so does an empty first, which begins any text.
                EXPECT_NE(second.compare(0, first.size(), first), 0)
                    << a << " \"" << first << "\" begins " << b << " \"" << second << "\"";
            }
        }
    }
}

// The placeholder must differ from the other listed strings, or a lookup by text could take it for
// a real choice.
TEST_F(ResourceModule, PlaceholderIsNoChoiceLabel)
{
    std::string placeholder = load(IDS_PLACEHOLDER);
    for (const auto &c : string_cases()) {
        if (c.first != IDS_PLACEHOLDER) {
            EXPECT_NE(load(c.first), placeholder) << c.first;
        }
    }
}

TEST_F(ResourceModule, PopupMenuCarriesTheMainWindowCommands)
{
    HMENU menu = LoadMenuA(module_, RES_POPMENU);
    ASSERT_NE(menu, nullptr);
    // The resource loads as a menu bar whose first entry opens the popup. The popup belongs to the
    // bar and is destroyed with it.
    HMENU popup = GetSubMenu(menu, 0);
    ASSERT_NE(popup, nullptr);
    std::vector<int> ids;
    int separators = 0;
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        MENUITEMINFOA info = {};
        // GetMenuItemInfoA checks this size and fails if it is not set.
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID;
        // TRUE makes i a position. With FALSE it would be taken for a command identifier.
        ASSERT_TRUE(GetMenuItemInfoA(popup, i, TRUE, &info));
        if (info.fType & MFT_SEPARATOR)
            ++separators;
        else
            ids.push_back(static_cast<int>(info.wID));
    }
    // A menu that is not attached to a window is not freed by the system before the process ends.
    DestroyMenu(menu);
    // Compared as a list, so the order of the commands counts as well as their presence.
    EXPECT_EQ(ids, (std::vector<int>{IDM_FACTORY_RESET, IDM_ABOUT, IDM_CLOSE}));
    EXPECT_EQ(separators, 1);
}

// The module is mapped as data, and its icon comes from such a handle as its
// strings, menu and templates do (the windows' own tests show its dialogs).
TEST_F(ResourceModule, IconComesFromTheModuleMappedAsData)
{
    EXPECT_NE(reinterpret_cast<UINT_PTR>(module_) & 3, 0u);
    EXPECT_NE(LoadIconA(module_, RES_ICON), nullptr);
}

}
