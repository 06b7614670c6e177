// vx318cli beside a translated resource module: every report and exit code
// of its main commands is the one it gives beside the shipped module, byte
// for byte, so that a fleet tool reads the same run in every language.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "resources/resource.h"
#include "tests/console/cli_run.h"
#include "tests/guidriver/guidriver.h"
#include "tests/settings/page_e2e.h"
#include "tests/simctl/simctl.h"
#include "win32/queue_lock.h"

using namespace page_e2e;

namespace {

// What the translated module puts before each of its texts.
const char MARK[] = "[xx-XX]";

std::string translated_module()
{
    return guidriver::bin_dir() + "\\..\\plant\\pseudo-translated\\vx318ut.dll";
}

std::string module_text(const std::string &module, UINT id)
{
    const HMODULE m = LoadLibraryExA(module.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    char text[1024] = {};
    if (m != nullptr) {
        LoadStringA(m, id, text, sizeof text);
        FreeLibrary(m);
    }
    return text;
}

// One run of the console, beside each module in turn.
struct Case {
    const char *what;
    std::string args;
    const char *setting;  // set on the printer first; "" for none
    int value;
    const char *fault;    // "" for none
    bool lock_held;       // another run holds the printer
    unsigned long exit_code;
    const char *input;    // standard input
};

// The profile the apply case applies.
std::string profile_file()
{
    return scratch_dir("cli-translated") + "\\profile.json";
}

std::vector<Case> translated_cases()
{
    const std::string usb = quoted(QUEUE_USB);
    const std::string alias = quoted(QUEUE_ALIAS);
    const std::string profile = profile_file();
    return {
        {"get, USB", "get " + usb, "", 0, "", false, 0, ""},
        {"get, serial", "get " + alias, "", 0, "", false, 0, ""},
        {"set", "set " + usb + " poweroff=30 \"devname=Front Desk\"", "", 0, "", false, 0, ""},
        {"set, serial", "set " + alias + " autosleep_off=1", "", 0, "", false, 0, ""},
        {"apply", "apply \"" + profile + "\" " + alias, "", 0, "", false, 0, ""},
        {"a read-back that differs", "set " + alias + " poweroff=30", "", 0, "ignore poweroff", false, 4, ""},
        {"a change sent but not stored", "set " + usb + " autosleep=5", "", 0, "noreply autosleep", false, 4, ""},
        {"a change the firmware check stops", "set " + usb + " autosleep_off=1 --yes", "gate", 0, "", false, 4, ""},
        {"another model", "get " + usb, "model", 0x0418, "", false, 3, ""},
        {"a silent printer, get", "get " + alias + " poweroff", "", 0, "silent", false, 4, ""},
        {"a silent printer, set", "set " + usb + " poweroff=5", "", 0, "silent", false, 4, ""},
        {"reset, USB", "reset " + usb + " --yes", "", 0, "", false, 0, ""},
        {"reset, serial", "reset " + alias + " --yes", "", 0, "", false, 0, ""},
        {"a silent printer, reset", "reset " + alias + " --yes", "", 0, "silent", false, 4, ""},
        {"a busy printer", "set " + usb + " poweroff=5 --wait 0", "", 0, "", true, 5, ""},
        {"a port of no kind served", "get " + quoted(QUEUE_LPT), "", 0, "", false, 3, ""},
        // Texts the window shows from its module too: the value refused, the
        // PIN code refused, the firmware question and its stop on a reset.
        {"a number out of range", "set " + usb + " poweroff=300", "", 0, "", false, 2, ""},
        {"a name too long", "set " + usb + " devname=ABCDEFGHIJKLMN", "", 0, "", false, 2, ""},
        {"a name of another alphabet", "set " + usb + " devname=Caf\xC3\xA9", "", 0, "", false, 2, ""},
        {"a PIN code too short", "set " + usb + " pin=on", "", 0, "", false, 2, "12\n"},
        {"a PIN code of other characters", "set " + usb + " pin=on", "", 0, "", false, 2, "12-45\n"},
        {"a change the firmware question stops", "set " + usb + " autosleep_off=1", "", 0, "noversion", false, 4, ""},
        {"a reset the firmware check stops", "reset " + usb + " --yes", "gate", 0, "", false, 4, ""},
        {"a PIN code set but not stored", "set " + usb + " pin=on", "", 0, "noreply pincode", false, 4, "5678\n"},
    };
}

// Shard `shard` of `shards` of the cases, each run once beside each module
// on the same printer, in text and in --json: the reports, the progress
// lines and the exit codes are the same bytes, and none holds a word of the
// translated module.
void expect_reports_unchanged(const std::string &folder, size_t shard, size_t shards)
{
    ASSERT_TRUE(write_text_file(profile_file(), "{\"format_version\": 1, \"settings\": {\"poweroff\": 30, \"powersave\": 2}}"));
    const std::vector<Case> cases = translated_cases();
    for (size_t at = shard * cases.size() / shards; at < (shard + 1) * cases.size() / shards; ++at) {
        const Case &c = cases[at];
        for (const char *form : {" --json", ""}) {
            SCOPED_TRACE(std::string(c.what) + form);
            CliResult runs[2];
            const std::string programs[2] = {guidriver::bin_dir() + "\\vx318cli.exe", folder + "\\vx318cli.exe"};
            for (int i = 0; i < 2; ++i) {
                store_known_values();
                if (*c.setting) {
                    ASSERT_TRUE(sim_set(c.setting, c.value));
                }
                if (*c.fault) {
                    ASSERT_TRUE(sim_fault(c.fault));
                }
                if (c.lock_held) {
                    ASSERT_EQ(take_queue_lock(QUEUE_USB, 0), 1);
                }
                runs[i] = run_cli_at(programs[i], c.args + form, c.input);
                if (c.lock_held)
                    release_queue_lock();
                ASSERT_TRUE(sim_clear_faults());
                ASSERT_TRUE(runs[i].ran);
            }
            EXPECT_EQ(runs[0].exit_code, c.exit_code) << runs[0].out << runs[0].err;
            EXPECT_EQ(runs[1].exit_code, runs[0].exit_code);
            EXPECT_EQ(runs[1].out, runs[0].out);
            EXPECT_EQ(runs[1].err, runs[0].err);
            for (const CliResult &r : runs) {
                EXPECT_EQ((r.out + r.err).find(MARK), std::string::npos) << r.out << r.err;
            }
        }
    }
}

// The console program in a folder of its own, beside the translated module.
class CliTranslated : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = scratch_dir("cli-translated");
        for (const char *file : {"vx318cli.exe", "tgfilo.dll"})
            copied_ = CopyFileA((guidriver::bin_dir() + "\\" + file).c_str(), (folder_ + "\\" + file).c_str(), FALSE)
                      && copied_;
        copied_ = CopyFileA(translated_module().c_str(), (folder_ + "\\vx318ut.dll").c_str(), FALSE) && copied_;
    }
    void SetUp() override { ASSERT_TRUE(copied_) << folder_; }
    void TearDown() override { store_known_values(); }

    static std::string folder_;
    static bool copied_;
};

std::string CliTranslated::folder_;
bool CliTranslated::copied_ = true;

TEST_F(CliTranslated, TheModuleBesideTheProgramHasOtherTextsOfThisVersion)
{
    const std::string shipped = guidriver::bin_dir() + "\\vx318ut.dll";
    for (const UINT id : {IDS_CHANGE_DONE, IDS_READ_FAILED, IDS_ERR_POWEROFF_DIFF, IDS_PRINTER_BUSY}) {
        const std::string text = module_text(translated_module(), id);
        SCOPED_TRACE(text);
        EXPECT_EQ(text.rfind(MARK, 0), 0u);
        EXPECT_NE(text, module_text(shipped, id));
    }
    // Of another version, the program would refuse it: it serves.
    const CliResult r = run_cli_at(folder_ + "\\vx318cli.exe", "get " + quoted(QUEUE_USB) + " poweroff --json");
    EXPECT_EQ(r.exit_code, 0u) << r.out << r.err;
}

// The cases run in three shards, side by side: their printer waits are
// real time.
TEST_F(CliTranslated, ReadsAndChangesReportAsBesideTheShippedModule)
{
    expect_reports_unchanged(folder_, 0, 3);
}

TEST_F(CliTranslated, FaultsAndResetsReportAsBesideTheShippedModule)
{
    expect_reports_unchanged(folder_, 1, 3);
}

TEST_F(CliTranslated, RefusalsAndQuestionsReportAsBesideTheShippedModule)
{
    expect_reports_unchanged(folder_, 2, 3);
}

}  // namespace
