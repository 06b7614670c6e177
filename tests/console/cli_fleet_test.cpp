// vx318cli run as fleet tools run it: names beyond ASCII, partial
// profiles, one JSON report and its exit code on every failure, two runs on
// one printer, dry runs, backups, and printer text that tries to forge a
// line.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "resources/resource.h"
#include "tests/app/e2e_support.h"
#include "tests/console/cli_run.h"
#include "tests/guidriver/guidriver.h"
#include "tests/settings/page_e2e.h"
#include "tests/simctl/simctl.h"
#include "win32/port_redirect.h"
#include "win32/queue_lock.h"
#include "win32/security_descriptor.h"

using namespace page_e2e;
using nlohmann::json;

namespace {

// The queue's name in UTF-8, as a script's command line gives it. The
// printer's bytes are in code page 1252: 0xE9 is e acute.
const char KASSE_UTF8[] = "Kasse B\xC3\xBC" "ro";

// Writes the profile into the folder these tests share and returns its path. A second call with
// the same name replaces the file. A failed write marks the test failed but still returns the
// path.
std::string profile_file(const char *name, const json &profile)
{
    const std::string path = scratch_dir("cli-fleet") + "\\" + name;
    EXPECT_TRUE(write_text_file(path, profile.dump()));
    return path;
}

TEST(CliFleet, NamesBeyondAsciiGoThroughJsonAsUtf8)
{
    store_known_values();
    ASSERT_TRUE(e2e::add_driver_queue(KASSE_UTF8, "USB001"));
    ASSERT_TRUE(sim_set("devname", "VX318-\xE9"));
    const std::string kasse = quoted(KASSE_UTF8);

    const CliResult get = run_cli("get " + kasse + " --json");
    EXPECT_EQ(get.exit_code, 0u) << get.err;
    const json printer = first_printer(get);
    EXPECT_EQ(printer["queue"], KASSE_UTF8);
    EXPECT_EQ(printer["settings"]["devname"], "VX318-\xC3\xA9");
    EXPECT_EQ(run_cli("get " + kasse + " devname").out, "devname=VX318-\\xe9\n");

    // Without --with-name nothing of the name is saved; with it, a name
    // the rules refuse is left out and said.
    const std::string file = scratch_dir("cli-fleet") + "\\kasse.json";
    const CliResult saved = run_cli("save " + kasse + " \"" + file + "\" --json");
    EXPECT_EQ(saved.exit_code, 0u) << saved.err;
    EXPECT_EQ(json::parse(file_text(file))["settings"].count("devname"), 0u);
    EXPECT_EQ(run_cli("diff " + kasse + " \"" + file + "\"").exit_code, 0u);
    const CliResult named = run_cli("save " + kasse + " \"" + file + "\" --with-name --json");
    EXPECT_EQ(named.exit_code, 4u);
    EXPECT_EQ(first_printer(named)["error"].get<std::string>().rfind("devname: the printer holds a value outside", 0), 0u)
        << named.out;
    EXPECT_EQ(json::parse(file_text(file))["settings"].count("devname"), 0u);
    EXPECT_EQ(json::parse(file_text(file))["settings"]["poweroff"], 42);

    const std::string front = profile_file("front.json", {{"format_version", 1}, {"settings", {{"devname", "Front"}}}});
    const CliResult diff = run_cli("diff " + kasse + " \"" + front + "\" --json");
    EXPECT_EQ(diff.exit_code, 1u);
    EXPECT_EQ(first_printer(diff)["differences"]["devname"]["printer"], "VX318-\xC3\xA9");
    const CliResult applied = run_cli("apply \"" + front + "\" " + kasse + " --json");
    EXPECT_EQ(applied.exit_code, 0u) << applied.err;
    EXPECT_EQ(first_printer(applied)["queue"], KASSE_UTF8);
    EXPECT_EQ(first_printer(applied)["changes"][0]["value"], "Front");
    EXPECT_EQ(sim_get("devname"), "Front");
}

// One profile for a fleet: the settings it holds and nothing else.
TEST(CliFleet, APartialProfileLeavesEveryOtherSettingAlone)
{
    store_known_values();
    // The known values already hold poweroff 42, the value in the profile. Moving the printer to 5
    // gives the apply something to change.
    ASSERT_TRUE(sim_set("poweroff", 5));
    ASSERT_TRUE(sim_log_clear());
    const std::string file = profile_file("partial.json", {{"format_version", 1}, {"settings", {{"poweroff", 42}}}});
    const CliResult r = run_cli("apply \"" + file + "\" " + quoted(QUEUE_USB) + " --json");
    EXPECT_EQ(r.exit_code, 0u) << r.err;
    EXPECT_EQ(first_printer(r)["changed"], json::array({"poweroff"}));
    // Each change names its own value.
    const std::string done = resource_string(IDS_CHANGE_DONE);
    EXPECT_EQ(first_printer(r)["changes"],
              json::array({{{"setting", "poweroff"}, {"value", 42}, {"ok", true}, {"committed", true}, {"message", done}}}));
    EXPECT_NE(r.err.find("poweroff=42: " + done + "\n"), std::string::npos) << r.err;
    const std::vector<WireChunk> log = sim_log();
    EXPECT_EQ(set_commands_sent(log), 1) << sim_hex_to_printer(log);
    // The last byte, 2A, is 42 in hexadecimal, so the one set command sent carried the profile's
    // value.
    EXPECT_EQ(sim_count(log, "550B030D2A"), 1);
    // The name is not even read: a setting the profile leaves out causes no traffic of its own.
    EXPECT_EQ(sim_count(log, READ_NAME), 0);
    EXPECT_EQ(sim_get("devname"), "Desk 7");
}

// With several queues every progress line of a change begins with the
// queue's name, as the lines of standard output do.
TEST(CliFleet, ProgressLinesOfSeveralQueuesNameTheirQueue)
{
    store_known_values();
    std::vector<std::string> names;
    std::istringstream listed(run_cli("list").out);
    for (std::string line; std::getline(listed, line);)
        names.push_back(line.substr(0, line.find('\t')));
    const std::string file = profile_file("all.json", {{"format_version", 1}, {"settings", {{"poweroff", 30}}}});
    // One printer behind queues on several ports: one at a time, in order.
    const CliResult r = run_cli("apply \"" + file + "\" --all --jobs 1");
    EXPECT_EQ(r.exit_code, 0u) << r.err;
    ASSERT_EQ(sim_get_number("poweroff"), 30);
    std::istringstream progress(r.err);
    int change_lines = 0;
    for (std::string line; std::getline(progress, line);) {
        if (line.find("poweroff") == std::string::npos)
            continue;
        ++change_lines;
        EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                                [&](const std::string &name) { return line.rfind(name + ": poweroff", 0) == 0; }))
            << line;
    }
    EXPECT_GT(change_lines, 1) << r.err;
    // The printer's queues all lead to the one simulated printer: the first
    // queue of the spooler changed it, and said so under its name.
    EXPECT_NE(r.err.find(names[0] + ": poweroff=30: " + resource_string(IDS_CHANGE_DONE) + "\n"), std::string::npos)
        << r.err;
}

// The read-me's report of an apply is what the program gives: one printer
// changed, with its backup, and one switched off.
TEST(CliFleet, TheReadmesApplyReportIsWhatTheProgramGives)
{
    const std::string readme = file_text(guidriver::windows_path(VX318_README));
    const size_t block = readme.find("```json\n{\n  \"command\": \"apply\"");
    ASSERT_NE(block, std::string::npos) << "no report of an apply in the read-me";
    const size_t begin = readme.find('{', block);
    const json example = json::parse(readme.substr(begin, readme.find("```", begin) - begin));
    ASSERT_EQ(example["printers"].size(), 2u);
    const std::string file = profile_file("readme.json", {{"format_version", 1}, {"settings", {{"poweroff", 30}}}});
    const std::string apply = "apply \"" + file + "\" " + quoted(QUEUE_USB) + " --json --quiet";
    store_known_values();
    const json changed = first_printer(run_cli(apply + " --backup \"" + scratch_dir("cli-readme") + "\""));
    store_known_values();
    ASSERT_TRUE(sim_fault("silent"));
    const CliResult off = run_cli(apply);
    const json silent = first_printer(off);
    for (const char *field : {"exit_code", "error", "changed", "changes", "committed"}) {
        EXPECT_EQ(changed[field], example["printers"][0][field]) << field;
        EXPECT_EQ(silent[field], example["printers"][1][field]) << field;
    }
    EXPECT_TRUE(changed["backup"].is_string()) << changed;
    EXPECT_EQ(silent["backup"], example["printers"][1]["backup"]);
    EXPECT_EQ(report_of(off)["error"], example["error"]);
    store_known_values();
}

// One row of the failure table: the printer state to prepare, the command to run and what must
// come of it. Both fault and setting may be empty, and value counts only when setting is given.
struct FailureCase {
    const char *what;
    std::string args;
    const char *fault;    // a simulator fault, or ""
    const char *setting;  // a printer setting that differs from the known values, or ""
    long value;
    unsigned long exit_code;
    // Compared with the start of the report's error, so the text after it is free to vary.
    std::string error_begins;
};

// Whatever fails, --json gives one object with the exit code and why.
TEST(CliFleet, EveryFailureGivesOneJsonObjectWithItsExitCode)
{
    const std::string usb = quoted(QUEUE_USB);
    const std::string alias = quoted(QUEUE_ALIAS);
    const std::string profile = profile_file("one.json", {{"format_version", 1}, {"settings", {{"poweroff", 30}}}});
    const std::string model = resource_string(IDS_ERR_MODEL).substr(0, 30);
    const std::string large = scratch_dir("cli-fleet") + "\\large.json";
    // The spaces alone are 65536 bytes, so with the JSON in front of them the file is just past 64
    // KB. The JSON itself is well formed, which leaves size as the reason to refuse it.
    ASSERT_TRUE(write_text_file(large, "{\"format_version\": 1, \"settings\": {}}" + std::string(65536, ' ')));
    const std::string unread = "poweroff: " + resource_string(IDS_READ_FAILED).substr(0, 30);
    // The codes follow the cause: 2 for the command line or the profile file, 3 for a queue or
    // model that does not fit, 4 for a printer that stays silent or a change that is stopped.
    const FailureCase cases[] = {
        {"no command", "", "", "", 0, 2, "no command given"},
        {"get without a queue", "get", "", "", 0, 2, "get needs a queue, or --all"},
        {"bad wait", "get " + usb + " --wait=soon", "", "", 0, 2, "--wait needs a whole number"},
        {"missing profile", "diff " + usb + " \"C:\\no such.json\"", "", "", 0, 2, "C:\\no such.json cannot be read"},
        {"profile over 64 KB", "apply \"" + large + "\" " + usb, "", "", 0, 2, large + " is larger than 64 KB"},
        {"no such queue", "get \"No Such Printer\"", "", "", 0, 3, "no printer queue named \"No Such Printer\""},
        {"get on another model", "get " + usb + " poweroff", "", "model", 0x0418, 3, model},
        {"diff on another model", "diff " + alias + " \"" + profile + "\"", "", "model", 0x0418, 3, model},
        {"apply on another model", "apply \"" + profile + "\" " + usb, "", "model", 0x0418, 3, model},
        {"set on another model", "set " + usb + " poweroff=1", "", "model", 0x0418, 3, "poweroff: " + model},
        {"silent printer, get", "get " + alias + " poweroff", "silent", "", 0, 4, unread},
        {"silent printer, set", "set " + alias + " poweroff=5", "silent", "", 0, 4,
         "poweroff: " + resource_string(IDS_ERR_STATUS).substr(0, 30)},
        {"silent printer, diff", "diff " + usb + " \"" + profile + "\"", "silent", "", 0, 4, unread},
        {"silent printer, reset", "reset " + alias + " --yes", "silent", "", 0, 4,
         "reset: " + resource_string(IDS_ERR_STATUS).substr(0, 30)},
        // A shut apply gate stops a change and a reset, --yes or not.
        {"set on a shut gate", "set " + usb + " autosleep_off=1 --yes", "", "gate", 0, 4,
         "autosleep_off: " + resource_string(IDS_CHANGE_STOPPED).substr(0, 30)},
        {"reset on a shut gate", "reset " + usb + " --yes", "", "gate", 0, 4,
         "reset: " + resource_string(IDS_RESET_STOPPED).substr(0, 30)},
    };
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from a reset printer. The loop has no other step that undoes the model,
        // gate or fault of the row before, so without this a row could fail for its neighbour's
        // reason.
        store_known_values();
        if (*c.setting) {
            ASSERT_TRUE(sim_set(c.setting, c.value));
        }
        if (*c.fault) {
            ASSERT_TRUE(sim_fault(c.fault));
        }
        const CliResult r = run_cli(c.args + " --json --quiet");
        ASSERT_TRUE(r.ran);
        EXPECT_EQ(r.exit_code, c.exit_code) << r.out;
        // With --quiet standard error stays empty, so the JSON object is all that the run says.
        EXPECT_EQ(r.err, "");
        // report_of also checks that the exit_code inside the report equals the one the process
        // ended with.
        const json report = report_of(r);
        // An ASSERT, because get<std::string> on a value that is not a string throws.
        ASSERT_TRUE(report["error"].is_string()) << r.out;
        EXPECT_EQ(report["error"].get<std::string>().rfind(c.error_begins, 0), 0u) << report["error"];
        // Even the rows that ask for a set or a reset must fail before such a command reaches the
        // printer.
        EXPECT_EQ(set_commands_sent(sim_log()), 0);
        EXPECT_EQ(sim_get_number("resets"), 0);
    }
    // The last row leaves the gate shut; this puts the printer back for whatever runs next.
    store_known_values();
}

// While one run changes a printer, another waits for it, up to --wait.
TEST(CliFleet, ASecondRunWaitsForTheFirstAndSaysBusyWhenItsWaitEnds)
{
    store_known_values();
    const std::string alias = quoted(QUEUE_ALIAS);
    CliResult first;
    // The thread writes first, and the test reads it only after join, so the two need no lock
    // between them.
    std::thread changing([&] { first = run_cli("set " + alias + " autosleep_off=1 --quiet"); });
    // Polls for up to 5 seconds (100 times 50 ms) until the set command is in the wire log. From
    // then on the first run is known to be at work on the printer, so the next run meets a held
    // queue.
    for (int i = 0; i < 100 && sim_count(sim_log(), "550D0701") == 0; ++i)
        Sleep(50);
    // A wait of 1 ends while the change is still going on; the wait of 30 below outlasts it. The
    // two runs also cover both spellings, "--wait 1" and "--wait=30".
    const CliResult busy = run_cli("get " + alias + " poweroff --wait 1 --json");
    const CliResult waited = run_cli("get " + alias + " poweroff --wait=30");
    changing.join();
    EXPECT_EQ(first.exit_code, 0u) << first.err;
    EXPECT_EQ(busy.exit_code, 5u) << busy.out;
    const std::string error = report_of(busy)["error"].get<std::string>();
    EXPECT_EQ(error.rfind("queue \"VX-318 TGCOM\" is busy: " + resource_string(IDS_PRINTER_BUSY), 0), 0u) << error;
    EXPECT_EQ(waited.exit_code, 0u) << waited.err;
    EXPECT_EQ(waited.out, "poweroff=42\n");
    // The waiting run spoke only once the change had ended.
    const std::vector<WireChunk> log = sim_log();
    // Two status queries, one from the set and one from the run that waited. A third would mean
    // that the busy run had talked to the printer as well.
    EXPECT_EQ(sim_count(log, STATUS), 2);
    // The second status query must follow the commit by at least COMMIT_WAIT less the tolerance
    // EARLY, so the lock is held through that pause and not just until the commit is sent.
    EXPECT_GT(sim_time_of(log, STATUS, 1), sim_time_of(log, COMMIT) + COMMIT_WAIT - EARLY);
}

// A run killed while it held a COM queue on "FILE:" left its note: the
// next run, whatever its command, gives the queue its own port back before
// anything else, and the note goes.
TEST(CliFleet, TheNextRunGivesBackAComQueueAKilledRunLeftOnFile)
{
    // Restores the port in its destructor, so that an ASSERT that leaves the test early does not
    // leave the queue on "FILE:" for later tests.
    struct GiveBack {
        ~GiveBack() { set_queue_port(QUEUE_COM, COM_QUEUE_PORT); }
    } give_back;
    ASSERT_EQ(set_queue_port(QUEUE_COM, "FILE:"), 1);
    ASSERT_TRUE(e2e::write_journal_note(QUEUE_COM, COM_QUEUE_PORT));
    const CliResult r = run_cli("list --json");
    // Looked up before the next line removes the note. That removal is cleanup for a failed run,
    // and checking after it would find no note in either case.
    const bool noted = e2e::journal_note(QUEUE_COM) != "";
    e2e::forget_journal_note(QUEUE_COM);
    EXPECT_EQ(r.exit_code, 0u) << r.out;
    EXPECT_EQ(queue_port(QUEUE_COM), COM_QUEUE_PORT);
    EXPECT_FALSE(noted);
}

// A queue found on "FILE:" once its lock is held: the note another
// account's run or an earlier version left gives it its port back, and the
// run goes on; without a note it is said to be left there by another run,
// a wrong queue (exit code 3) that waiting would not mend, and nothing is
// sent.
TEST(CliFleet, AQueueLeftOnFileIsGivenBackFromItsNoteOrSaidToBeLeftThere)
{
    store_known_values();
    struct GiveBack {
        ~GiveBack()
        {
            set_queue_port(QUEUE_COM, COM_QUEUE_PORT);
            e2e::forget_journal_note(QUEUE_COM);
        }
    } give_back;
    const struct {
        const char *what;
        bool (*write_note)(const char *queue, const char *port);
    } cases[] = {
        {"noted by a run of another account", e2e::write_journal_note},
        {"noted by an earlier version", e2e::write_legacy_journal_note},
        {"no note", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(set_queue_port(QUEUE_COM, "FILE:"), 1);
        if (c.write_note) {
            ASSERT_TRUE(c.write_note(QUEUE_COM, COM_QUEUE_PORT));
        }
        ASSERT_TRUE(sim_log_clear());
        const CliResult r = run_cli("get " + quoted(QUEUE_COM) + " poweroff --json --quiet");
        const json report = report_of(r);
        if (c.write_note) {
            EXPECT_EQ(r.exit_code, 0u) << r.out;
            EXPECT_EQ(first_printer(r)["settings"]["poweroff"], 42) << r.out;
            EXPECT_EQ(queue_port(QUEUE_COM), COM_QUEUE_PORT);
            EXPECT_EQ(e2e::journal_note(QUEUE_COM), "");
            EXPECT_EQ(e2e::legacy_journal_note(QUEUE_COM), "");
            continue;
        }
        EXPECT_EQ(r.exit_code, 3u) << r.out;
        EXPECT_EQ(report["error"], "queue \"VX-318 COM\" was left on FILE: by another run: "
                                       + resource_string(IDS_LEFT_ON_FILE)) << r.out;
        EXPECT_EQ(first_printer(r)["exit_code"], 3) << r.out;
        EXPECT_EQ(queue_port(QUEUE_COM), "FILE:");
        EXPECT_TRUE(sim_log().empty()) << sim_hex_to_printer(sim_log());
    }
}

// A run that may not write the switch journal, or finds its key open to
// others' writes, does not switch the COM queue, and so sends nothing: a
// queue it cannot serve (exit code 3), with the key named for whoever
// must mend it.
TEST(CliFleet, ARunThatCannotNoteTheSwitchLeavesTheQueueAndThePrinterAlone)
{
    store_known_values();
    struct Writable {
        ~Writable() { e2e::set_journal_security(e2e::JOURNAL_SECURITY); }
    } writable;
    const wchar_t *journals[] = {L"O:BAD:P(A;;KA;;;SY)(A;;KR;;;BA)", L"O:BAD:P(A;;KA;;;BA)(A;;KA;;;SY)(A;;KA;;;BU)"};
    for (const wchar_t *sddl : journals) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(sddl)));
        ASSERT_TRUE(e2e::set_journal_security(sddl));
        ASSERT_TRUE(sim_log_clear());
        const CliResult r = run_cli("get " + quoted(QUEUE_COM) + " poweroff --json --quiet");
        EXPECT_EQ(r.exit_code, 3u) << r.out;
        EXPECT_EQ(report_of(r)["error"], resource_string(IDS_JOURNAL_UNWRITABLE)) << r.out;
        EXPECT_NE(resource_string(IDS_JOURNAL_UNWRITABLE).find("HKEY_LOCAL_MACHINE\\SOFTWARE\\vx318ut\\Switched queues"),
                  std::string::npos);
        EXPECT_EQ(queue_port(QUEUE_COM), COM_QUEUE_PORT);
        EXPECT_TRUE(sim_log().empty()) << sim_hex_to_printer(sim_log());
    }
}

// Another account's process made the lock's object first, with rights
// that keep the programs' users out, or with rights that let anyone hold
// it, and holds it: the printer is held by another user, which the report
// says apart from a busy one (still exit code 5, as the printer was not
// changed and a later run may find it free).
TEST(CliFleet, ALockSquattedByAnotherAccountIsHeldByAnotherUserNotBusy)
{
    std::wstring name;
    ASSERT_TRUE(queue_lock_name(QUEUE_USB, name));
    const wchar_t *squats[] = {L"D:P", L"D:P(A;;GA;;;WD)", L"D:NO_ACCESS_CONTROL"};
    for (const wchar_t *sddl : squats) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(sddl)));
        const SecurityDescriptor rights(sddl);
        ASSERT_NE(rights.get(), nullptr);
        SECURITY_ATTRIBUTES attributes = {sizeof attributes, rights.get(), FALSE};
        HANDLE squat = CreateMutexW(&attributes, TRUE, name.c_str());
        ASSERT_NE(squat, nullptr);
        ASSERT_TRUE(sim_log_clear());
        const CliResult r = run_cli("get " + quoted(QUEUE_USB) + " poweroff --wait 1 --json --quiet");
        CloseHandle(squat);
        EXPECT_EQ(r.exit_code, 5u) << r.out;
        EXPECT_EQ(report_of(r)["error"], "queue \"VX-318 USB\" is held by another user: "
                                             + resource_string(IDS_LOCK_OTHER_USER)) << r.out;
        EXPECT_TRUE(sim_log().empty()) << sim_hex_to_printer(sim_log());
        EXPECT_EQ(run_cli("get " + quoted(QUEUE_USB) + " poweroff --wait 1").exit_code, 0u);
    }
}

// A COM queue is on "FILE:" while another run, here this test, talks to
// its printer: a run that comes then waits for it, whether it names the
// queue or takes --all, and reads its own port once it is back.
TEST(CliFleet, AComQueueAnotherRunHasPointedAtFileIsBusyNotWrong)
{
    store_known_values();
    const std::string com = quoted(QUEUE_COM);
    // This test plays the other run. It takes the lock before it moves the port, so no run can see
    // "FILE:" on a queue that looks free. In the test above the lock is not taken, and the port is
    // given back instead.
    ASSERT_EQ(take_queue_lock(QUEUE_COM, 0), 1);
    struct GiveBack {
        ~GiveBack() { set_queue_port(QUEUE_COM, COM_QUEUE_PORT); }
    } give_back;
    ASSERT_EQ(set_queue_port(QUEUE_COM, "FILE:"), 1);
    const CliResult named = run_cli("get " + com + " poweroff --wait 1 --json --quiet");
    const CliResult all = run_cli("get --all poweroff --wait 1 --json --quiet");
    CliResult waited;
    std::thread waiting([&] { waited = run_cli("get " + com + " poweroff --wait=30"); });
    // Gives the waiting run time to start and find the queue held. The port is then restored
    // before the lock is released; in the other order the run could get the lock while the queue
    // still pointed at "FILE:".
    Sleep(2000);
    EXPECT_EQ(set_queue_port(QUEUE_COM, COM_QUEUE_PORT), 1);
    release_queue_lock();
    waiting.join();

    EXPECT_EQ(named.exit_code, 5u) << named.out;
    EXPECT_EQ(report_of(named)["error"].get<std::string>().rfind("queue \"VX-318 COM\" is busy", 0), 0u) << named.out;
    // Stays null if the report does not list the COM queue. Indexing a null value then yields
    // null, which is not 5, so a missing printer fails the check too.
    json held;
    const json every = report_of(all);
    for (const json &printer : every["printers"]) {
        if (printer["queue"] == QUEUE_COM)
            held = printer;
    }
    EXPECT_EQ(held["exit_code"], 5) << all.out;
    // One busy queue among all of them is enough to make 5 the exit code of the whole run.
    EXPECT_EQ(all.exit_code, 5u) << all.out;
    EXPECT_EQ(waited.exit_code, 0u) << waited.err;
    EXPECT_EQ(waited.out, "poweroff=42\n");
    EXPECT_EQ(queue_port(QUEUE_COM), COM_QUEUE_PORT);
}

TEST(CliFleet, DryRunSaysWhatWouldChangeAndSendsNoSet)
{
    store_known_values();
    const std::string usb = quoted(QUEUE_USB);
    // The printer holds poweroff 42 and cmdsys 3. Only poweroff differs from this profile, so
    // cmdsys must not appear among the changes.
    const std::string file = profile_file("dry.json", {{"format_version", 1},
                                                       {"settings", {{"poweroff", 30}, {"cmdsys", 3}}}});
    const CliResult would = run_cli("apply \"" + file + "\" " + usb + " --dry-run --json");
    // As with diff, exit 1 means that something would change, and 0, further down, that the
    // printer already matches.
    EXPECT_EQ(would.exit_code, 1u) << would.err;
    EXPECT_EQ(first_printer(would)["would_change"], json::array({"poweroff"}));
    EXPECT_EQ(first_printer(would)["changed"], json::array());
    EXPECT_EQ(run_cli("apply \"" + file + "\" " + usb + " --dry-run").out, "VX-318 USB: would change: poweroff\n");
    ASSERT_TRUE(sim_set("poweroff", 30));
    EXPECT_EQ(run_cli("apply \"" + file + "\" " + usb + " --dry-run").exit_code, 0u);
    EXPECT_EQ(set_commands_sent(sim_log()), 0);
    // This 30 was put there by sim_set above, not by a run, as the count of set commands shows.
    EXPECT_EQ(sim_get_number("poweroff"), 30);
}

// Two runs a second apart, or in the same second, keep both backups; a
// folder that cannot be made stops the run before any printer.
TEST(CliFleet, BackupsAreNeverOverwritten)
{
    store_known_values();
    const std::string usb = quoted(QUEUE_USB);
    const std::string dir = scratch_dir("cli-fleet") + "\\backups\\never";
    const std::string to30 = profile_file("to30.json", {{"format_version", 1}, {"settings", {{"poweroff", 30}}}});
    const std::string to42 = profile_file("to42.json", {{"format_version", 1}, {"settings", {{"poweroff", 42}}}});
    // The first run backs up 42 and then sets 30; the second backs up 30 and then sets 42. The
    // folder should hold one file with each value, and an overwritten backup would leave a single
    // file.
    EXPECT_EQ(run_cli("apply \"" + to30 + "\" " + usb + " --backup \"" + dir + "\"").exit_code, 0u);
    EXPECT_EQ(run_cli("apply \"" + to42 + "\" " + usb + " --backup=\"" + dir + "\"").exit_code, 0u);
    const std::vector<std::string> names = files_in(dir);
    ASSERT_EQ(names.size(), 2u);
    int held_42 = 0;
    int held_30 = 0;
    for (const std::string &name : names) {
        const long poweroff = json::parse(file_text(dir + "\\" + name))["settings"]["poweroff"].get<long>();
        // The comparison adds 1 when it is true and 0 when it is not.
        held_42 += poweroff == 42;
        held_30 += poweroff == 30;
    }
    EXPECT_EQ(held_42, 1);
    EXPECT_EQ(held_30, 1);

    ASSERT_TRUE(sim_log_clear());
    // to30 is a file, so no folder can be created beneath it.
    const std::string under_a_file = to30 + "\\backups";
    const CliResult refused = run_cli("apply \"" + to42 + "\" " + usb + " --backup \"" + under_a_file + "\" --json");
    EXPECT_EQ(refused.exit_code, 2u);
    EXPECT_EQ(report_of(refused)["printers"], json::array());
    // The log was cleared just before the run, so an empty one proves that the printer was not
    // contacted.
    EXPECT_TRUE(sim_log().empty());
}

// A value the printer holds outside the rules is not saved as a valid one.
TEST(CliFleet, SaveLeavesOutAValueOutsideTheRulesAndSaysSo)
{
    store_known_values();
    ASSERT_TRUE(sim_set("cmdsys", 2));
    const std::string file = scratch_dir("cli-fleet") + "\\odd.json";
    const CliResult r = run_cli("save " + quoted(QUEUE_USB) + " \"" + file + "\" --json");
    EXPECT_EQ(r.exit_code, 4u);
    EXPECT_EQ(first_printer(r)["error"], "cmdsys: the printer holds a value outside the setting's rules; left out of the profile");
    const json saved = json::parse(file_text(file));
    EXPECT_EQ(saved["settings"].count("cmdsys"), 0u);
    EXPECT_EQ(saved["settings"]["poweroff"], 42);
    // The printer still holds cmdsys 2, but the profile does not mention it, so diff finds nothing
    // to report.
    const CliResult diff = run_cli("diff " + quoted(QUEUE_USB) + " \"" + file + "\"");
    EXPECT_EQ(diff.exit_code, 0u) << diff.err;
}

// A device name that holds a line end and a terminal command.
TEST(CliFleet, PrinterTextCannotForgeALine)
{
    store_known_values();
    const std::string name = "X\npin=off\x1b[2J";
    // The simulator answers a read of the name with this text, line end and escape character
    // included.
    ASSERT_TRUE(sim_fault("readback devname " + text_reply_hex(name)));
    const CliResult text = run_cli("get " + quoted(QUEUE_USB) + " devname pin");
    // The line end comes out as \x0a and the escape character as \x1b, which keeps the name on one
    // line. Printed raw, it would add a line "pin=off" ahead of the real "pin=on".
    EXPECT_EQ(text.out, "devname=X\\x0apin=off\\x1b[2J\npin=on\n");
    const CliResult js = run_cli("get " + quoted(QUEUE_USB) + " devname --json");
    // JSON escapes control characters by its own rules, so the parsed value must equal the name
    // byte for byte.
    EXPECT_EQ(first_printer(js)["settings"]["devname"], name);
    ASSERT_TRUE(sim_clear_faults());
}

// Files and the driver's registration: a file save cannot write stops it
// before the printer is asked anything; each missing part of the driver
// is exit 3.
TEST(CliFleet, FileAndDriverFaultsGiveTheirExitCodes)
{
    store_known_values();
    const std::string usb = quoted(QUEUE_USB);
    const CliResult save = run_cli("save " + usb + " \"C:\\no\\such\\folder\\p.json\" --json");
    EXPECT_EQ(save.exit_code, 2u);
    EXPECT_EQ(report_of(save)["error"].get<std::string>().rfind("C:\\no\\such\\folder\\p.json cannot be written", 0), 0u);
    EXPECT_TRUE(sim_log().empty());

    const char key[] = "SOFTWARE\\Quillon Industries, Ltd.\\Tagwise\\Driver\\3.0\\Quillon VX-318";
    char info_dll[MAX_PATH] = "";
    DWORD size = sizeof info_dll;
    // The real path is kept for restoring. If it cannot be read, the ASSERT ends the test before
    // the registry is touched.
    ASSERT_EQ(RegGetValueA(HKEY_LOCAL_MACHINE, key, "Info Dll", RRF_RT_REG_SZ, nullptr, info_dll, &size), ERROR_SUCCESS);
    // Writes the value, or removes it when given null. RegCreateKeyExA opens the key or creates
    // it, which lets the same function restore the value after the row that deletes the whole
    // tree. A failed ASSERT here leaves the lambda, not the test.
    const auto set_info = [&](const char *value) {
        HKEY h;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
                  ERROR_SUCCESS);
        if (value)
            RegSetValueExA(h, "Info Dll", 0, REG_SZ, reinterpret_cast<const BYTE *>(value), lstrlenA(value) + 1);
        else
            RegDeleteValueA(h, "Info Dll");
        RegCloseKey(h);
    };
    const struct {
        const char *what;
        std::function<void()> spoil;
        std::string error;
    } cases[] = {
        {"no information module", [&] { set_info("C:\\windows\\system32\\no-such-info.dll"); },
         "Failed to load Driver Information File."},
        {"no \"Info Dll\" value", [&] { set_info(nullptr); }, "Fault to load information file name."},
        {"no driver key", [&] { RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Quillon Industries, Ltd.\\Tagwise\\Driver\\3.0"); },
         resource_string(IDS_NO_DRIVER_KEY)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        const CliResult r = run_cli("get " + usb + " --json");
        EXPECT_EQ(r.exit_code, 3u);
        EXPECT_EQ(report_of(r)["error"], c.error);
        // Undoes the row before the next one starts. The checks above are EXPECTs, so a failed one
        // does not skip this step.
        set_info(info_dll);
    }
    EXPECT_TRUE(sim_log().empty());
    EXPECT_EQ(run_cli("get " + usb + " poweroff").out, "poweroff=42\n");
}

// A printer that falls silent once the reset command reached it, as one
// unplugged, showed nothing after it that says it took the reset: the
// report does not call it done.
TEST(CliFleet, AResetThePrinterAnsweredNothingAfterIsNotDone)
{
    for (const char *queue : {QUEUE_USB, QUEUE_ALIAS}) {
        SCOPED_TRACE(queue);
        store_known_values();
        CliResult r;
        std::thread resetting([&] { r = run_cli("reset " + quoted(queue) + " --yes --json --quiet"); });
        const bool sent = gd::wait_until([] { return sim_count(sim_log(), "550D02") > 0; }, gd::WAIT_LONG, 20) != 0;
        EXPECT_TRUE(sim_fault("silent"));
        resetting.join();
        ASSERT_TRUE(sent);
        EXPECT_EQ(r.exit_code, 4u) << r.out;
        const json printer = first_printer(r);
        EXPECT_EQ(printer["reset"], false) << r.out;
        const std::string error = printer["error"];
        EXPECT_EQ(error.rfind("reset: " + resource_string(IDS_RESET_UNANSWERED).substr(0, 40), 0), 0u) << error;
        ASSERT_TRUE(sim_clear_faults());
    }
    store_known_values();
}

// A change whose read-back never came may have left the value in the
// printer unstored; a PIN state set before its code failed asks for a PIN.
TEST(CliFleet, AChangeThatWasSentButNotStoredSaysSo)
{
    store_known_values();
    ASSERT_TRUE(sim_fault("noreply autosleep"));
    const CliResult r = run_cli("set " + quoted(QUEUE_USB) + " autosleep=5 --json");
    EXPECT_EQ(r.exit_code, 4u);
    const json change = first_printer(r)["changes"][0];
    EXPECT_EQ(change["committed"], false);
    const std::string message = change["message"];
    EXPECT_NE(message.find("switch the printer off and on"), std::string::npos) << change;
    // The failure's own sentence ends, after its error code, before the
    // warning begins.
    EXPECT_NE(message.find(". " + resource_string(IDS_CHANGE_UNSAVED)), std::string::npos) << message;
    ASSERT_TRUE(sim_clear_faults());

    ASSERT_TRUE(sim_set("pinstate", 1));
    ASSERT_TRUE(sim_set("pincode", "Old1"));
    ASSERT_TRUE(sim_fault("noreply pincode"));
    const CliResult pin = run_cli("set " + quoted(QUEUE_USB) + " pin=on", "New234\n");
    EXPECT_EQ(pin.exit_code, 4u);
    EXPECT_NE(pin.out.find("The printer now asks for a PIN code and still holds its old code."), std::string::npos)
        << pin.out;
    EXPECT_EQ(sim_get_number("pinstate"), 0);
    ASSERT_TRUE(sim_clear_faults());

    // pin=off sends the state alone.
    ASSERT_TRUE(sim_log_clear());
    const CliResult off = run_cli("set " + quoted(QUEUE_USB) + " pin=off");
    EXPECT_EQ(off.exit_code, 0u) << off.err;
    EXPECT_EQ(sim_get_number("pinstate"), 1);
    EXPECT_EQ(sim_count(sim_log(), "550D0901"), 1);
    EXPECT_EQ(sim_count(sim_log(), SET_PIN_CODE), 0);
}

TEST(CliFleet, UsageErrorsAreOneLineAndVersionIsTheBuildsOwn)
{
    const CliResult r = run_cli("frobnicate");
    EXPECT_EQ(r.exit_code, 2u);
    EXPECT_EQ(r.err, "vx318cli: unknown command frobnicate\nTry vx318cli --help for the commands and options.\n");
    EXPECT_EQ(r.out, "");
    // A word from a script is cut to a few whole characters, and a control
    // character in it cannot reach the terminal.
    const struct {
        const char *word;
        const char *said;
    } words[] = {
        {"\x1b[2Jfrob", "\\x1b[2Jfrob"},
        {"\xE6\x9D\xB1\xE4\xBA\xAC\xE6\x9D\xB1\xE4\xBA\xAC\xE6\x9D\xB1\xE4\xBA\xAC\xE6\x9D\xB1\xE4\xBA\xAC",
         "\xE6\x9D\xB1\xE4\xBA\xAC\xE6\x9D\xB1\xE4\xBA\xAC\xE6\x9D\xB1\xE4\xBA\xAC"},
    };
    for (const auto &w : words) {
        SCOPED_TRACE(w.said);
        const CliResult odd = run_cli(quoted(w.word));
        EXPECT_EQ(odd.exit_code, 2u);
        EXPECT_EQ(odd.err, std::string("vx318cli: unknown command ") + w.said
                               + "\nTry vx318cli --help for the commands and options.\n");
    }
    const CliResult version = run_cli("--version");
    EXPECT_EQ(version.exit_code, 0u);
    EXPECT_EQ(version.out, std::string("vx318cli ") + VX318UT_VERSION + "\n");
    const CliResult help = run_cli("-h");
    EXPECT_NE(help.out.find("  5  busy: another run holds the printer\n"), std::string::npos) << help.out;
}

}  // namespace
