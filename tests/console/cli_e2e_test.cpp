// vx318cli.exe end to end: the real program against the simulated printer,
// its output, exit codes and the wire log.
#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>

#include <fstream>

#include <string>

#include <nlohmann/json.hpp>

#include "resources/resource.h"
#include "tests/app/e2e_support.h"
#include "tests/console/cli_run.h"
#include "tests/guidriver/guidriver.h"
#include "tests/settings/page_e2e.h"
#include "tests/simctl/simctl.h"
#include "win32/queue_lock.h"

using namespace page_e2e;

namespace {

// The command as hex text, the form in which the wire log is compared. The last byte, 0x12, is the
// value 18; the firmware test counts the leading 550D07 alone, which matches whatever value
// follows.
const char SET_SLEEP_OFF_18[] = "550D0712";


// What get prints once store_known_values has run. The tests compare the whole text, so the order
// of the lines, the spelling of the pin state as a word and the final line break all count. A
// change to the stored values has to be repeated here and in the JSON object of the same test.
const char KNOWN_TEXT[] =
    "poweroff=42\n"
    "cmdsys=3\n"
    "autosleep=17\n"
    "autosleep_off=18\n"
    "powersave=1\n"
    "devname=Desk 7\n"
    "pin=on\n"
    "devicefind=0\n"
    "address=00:1B:2C:3D:4E:5F\n";

// Runs each test below once for each entry of PORTS. The bytes a change sends depend on the kind
// of port, so the tests build their expected traces with these helpers and keep one body for USB
// and serial.
class CliPorts : public ::testing::TestWithParam<PortCase> {
protected:
    // Tests here change the printer, and the next one must not inherit that.
    // SetOfTheNameSendsTheWindowsTrace compares the whole log without clearing it first, so the
    // log has to be empty after this as well.
    void SetUp() override { store_known_values(); }
    bool is_usb() const { return GetParam().usb; }
    std::string queue() const { return quoted(GetParam().queue); }
    // A read inside a change: USB reads send their own status request and
    // command-mode switch.
    std::string read(const char *command) const
    {
        return is_usb() ? std::string(STATUS) + MODE + command : std::string(command);
    }
    // The full byte sequence of one change: the opening, the caller's steps, then a single COMMIT.
    // The version and gate queries belong to USB alone. Steps must already hold their readbacks,
    // made with read(), because nothing is added between them.
    std::string change_trace(const std::string &steps) const
    {
        std::string trace = std::string(STATUS) + MODE;
        if (is_usb())
            trace += std::string(VERSION_QUERY) + GATE_QUERY;
        return trace + steps + COMMIT;
    }
    // Only the COM queue has its port switched to "FILE:" during a run, so it is the one checked;
    // for the other queues this does nothing. A test calls it after its runs have ended, when the
    // port must be back.
    void expect_queue_restored() const
    {
        if (std::string(GetParam().queue) == QUEUE_COM) {
            EXPECT_EQ(queue_port(QUEUE_COM), COM_QUEUE_PORT);
        }
    }
};

TEST_P(CliPorts, GetGivesEveryValueAsLinesAndAsJson)
{
    // The log is examined before the JSON run below, which would add status requests of its own.
    // Over USB the count is nine, one for each line of KNOWN_TEXT, because each USB read sends its
    // own.
    const CliResult text = run_cli("get " + queue());
    ASSERT_TRUE(text.ran);
    EXPECT_EQ(text.exit_code, 0u) << text.err;
    EXPECT_EQ(text.out, KNOWN_TEXT);
    // Over serial every setting comes on one connection, checked once.
    EXPECT_EQ(sim_count(sim_log(), STATUS), is_usb() ? 9 : 1);
    expect_queue_restored();

    const CliResult json = run_cli("get " + queue() + " --json");
    EXPECT_EQ(json.exit_code, 0u) << json.err;
    const nlohmann::json object = first_printer(json)["settings"];
    // In JSON the pin state is a boolean and the numbers are not strings, so a value of the wrong
    // type fails here even if it prints the same. The order of the keys does not matter in this
    // comparison.
    const nlohmann::json expected = {
        {"poweroff", 42}, {"cmdsys", 3}, {"autosleep", 17}, {"autosleep_off", 18},
        {"powersave", 1}, {"devname", "Desk 7"}, {"pin", true}, {"devicefind", 0},
        {"address", "00:1B:2C:3D:4E:5F"}};
    EXPECT_EQ(object, expected);
}

TEST_P(CliPorts, GetOfNamedSettingsReadsThoseOnly)
{
    const CliResult r = run_cli("get " + queue() + " devname pin");
    EXPECT_EQ(r.exit_code, 0u) << r.err;
    EXPECT_EQ(r.out, "devname=Desk 7\npin=on\n");
    // The chunks joined into one hex string, so a command split between two chunks would still be
    // found by the search below.
    const std::string sent = sim_hex_to_printer(sim_log());
    EXPECT_EQ(sim_count(sim_log(), READ_NAME), 1);
    EXPECT_EQ(sim_count(sim_log(), READ_PIN_STATE), 1);
    EXPECT_EQ(sent.find("550D86"), std::string::npos) << sent;
}

TEST_P(CliPorts, SetOfOneByteSettingSendsTheWindowsTrace)
{
    // The known value is already 18. Starting from 6 makes the run a real change, and lets the
    // check for 18 afterwards prove that the value was written.
    ASSERT_TRUE(sim_set("autosleep_off", 6));
    ASSERT_TRUE(sim_log_clear());
    const CliResult r = run_cli("set " + queue() + " autosleep_off=18");
    EXPECT_EQ(r.exit_code, 0u) << r.err;
    EXPECT_EQ(r.out, "autosleep_off=18: "
                         + resource_string(is_usb() ? IDS_CHANGE_DONE : IDS_CHANGE_DONE_SERIAL) + "\n");
    EXPECT_NE(r.err.find("autosleep_off: 100%"), std::string::npos) << r.err;
    EXPECT_EQ(sim_get_number("autosleep_off"), 18);
    EXPECT_EQ(sim_get_number("commits"), 1);
    const std::vector<WireChunk> log = sim_log();
    // Over USB this expects STATUS, MODE, VERSION_QUERY, GATE_QUERY, 550D0712, STATUS, MODE,
    // READ_SLEEP_OFF, COMMIT; over serial STATUS, MODE, 550D0712, READ_SLEEP_OFF, COMMIT.
    // Comparing the whole string also rules out extra commands.
    EXPECT_EQ(sim_hex_to_printer(log), change_trace(SET_SLEEP_OFF_18 + read(READ_SLEEP_OFF)));
    const long set = sim_time_of(log, SET_SLEEP_OFF_18);
    // The moment the readback begins. Over USB that is its status request, the second in the log,
    // hence index 1, since the opening sent the first. Over serial the readback is the bare read
    // command, which occurs once, hence index 0.
    const long readback = sim_time_of(log, is_usb() ? STATUS : READ_SLEEP_OFF, is_usb() ? 1 : 0);
    // Only a lower bound is checked, less the EARLY allowance, so a slow machine cannot fail the
    // test.
    EXPECT_GE(readback - set, (is_usb() ? USB_WAIT : SERIAL_WAIT) - EARLY);
    if (!is_usb()) {
        EXPECT_GE(sim_time_of(log, COMMIT) - readback, SERIAL_WAIT - EARLY);
    }
    expect_queue_restored();
}

TEST_P(CliPorts, SetOfTheNameSendsTheWindowsTrace)
{
    // Twelve characters, the longest name accepted: the refusal table below has one of thirteen
    // turned away. The spaces are why the whole devname argument is quoted on the command line.
    const std::string name = "Front Desk 1";
    const CliResult r = run_cli("set " + queue() + " \"devname=" + name + "\"");
    EXPECT_EQ(r.exit_code, 0u) << r.err;
    EXPECT_EQ(sim_get("devname"), name);
    const std::string set = SET_NAME + text_reply_hex(name);
    EXPECT_EQ(sim_hex_to_printer(sim_log()), change_trace(set + read(READ_NAME)));
    expect_queue_restored();
}

// The code comes from standard input and is in no output; the wire has it.
TEST_P(CliPorts, SetOfThePinSendsTheWindowsTraceAndNeverShowsTheCode)
{
    // State 1 is off and 0 is on, as the check after the run shows. Starting from off makes pin=on
    // a visible change.
    ASSERT_TRUE(sim_set("pinstate", 1));
    ASSERT_TRUE(sim_log_clear());
    const std::string pin = "Qz93Kw7";
    // The line ending is not part of the code: the printer must end up with the seven characters
    // alone.
    const CliResult r = run_cli("set " + queue() + " pin=on", pin + "\r\n");
    EXPECT_EQ(r.exit_code, 0u) << r.err;
    EXPECT_EQ(sim_get("pincode"), pin);
    EXPECT_EQ(sim_get_number("pinstate"), 0);
    const std::string code = SET_PIN_CODE + text_reply_hex(pin);
    // The state goes first and is read back, then the code and its own readback, with one commit
    // for both. A commit between the two would fail this comparison.
    EXPECT_EQ(sim_hex_to_printer(sim_log()),
              change_trace(STATE_WITH + read(READ_PIN_STATE) + code + read(READ_PIN_CODE)));
    EXPECT_EQ(r.out.find(pin), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find(pin), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "pin=on: " + resource_string(is_usb() ? IDS_CHANGE_DONE : IDS_CHANGE_DONE_SERIAL) + "\n");

    // Nor does a read after it.
    const CliResult all = run_cli("get " + queue() + " --json");
    EXPECT_EQ(all.out.find(pin), std::string::npos) << all.out;
    EXPECT_EQ(all.err.find(pin), std::string::npos) << all.err;
    expect_queue_restored();
}

TEST_P(CliPorts, ResetSendsTheResetAndShowsTheValuesReadAgain)
{
    // The --yes is required; without it reset is refused with exit code 2, as the refusal table
    // below checks.
    const CliResult r = run_cli("reset " + queue() + " --yes --json");
    ASSERT_TRUE(r.ran);
    EXPECT_EQ(r.exit_code, 0u) << r.err;
    EXPECT_EQ(sim_get_number("resets"), 1);
    EXPECT_EQ(sim_get_number("poweroff"), 60);
    EXPECT_NE(r.err.find("reset: 100%"), std::string::npos) << r.err;
    // The simulated printer's factory settings, none of them the known
    // values stored before the reset.
    const nlohmann::json shown = first_printer(r)["settings"];
    EXPECT_EQ(shown["poweroff"], 60);
    EXPECT_EQ(shown["cmdsys"], 1);
    EXPECT_EQ(shown["autosleep"], 30);
    EXPECT_EQ(shown["autosleep_off"], 6);
    EXPECT_EQ(shown["powersave"], 1);
    EXPECT_EQ(shown["devicefind"], 1);
    EXPECT_EQ(shown["devname"], "VX318-0A1B");
    EXPECT_EQ(shown["pin"], false);
    EXPECT_EQ(shown["address"], "00:1B:2C:3D:4E:5F");
    EXPECT_EQ(sim_count(sim_log(), "550D02"), 1);
    // A separate run reads the printer afresh. Equal values show that the reset reported what the
    // printer really holds.
    const CliResult again = run_cli("get " + queue() + " --json");
    EXPECT_EQ(first_printer(again)["settings"], shown);
    expect_queue_restored();
}

// Supplies the port cases; without this line the TEST_P bodies above would have nothing to run on.
// The name function labels each case so that a failure tells which port it came from.
INSTANTIATE_TEST_SUITE_P(Queue, CliPorts, ::testing::ValuesIn(PORTS), port_case_name);

// A printer that asks the firmware question: without --yes nothing changes.
TEST(CliFirmware, QuestionStopsWithoutYesAndGoesOnWithIt)
{
    store_known_values();
    // This version makes the program ask its question. It is set after the known values so that
    // they cannot overwrite it.
    ASSERT_TRUE(sim_set("version", "101"));
    const CliResult asked = run_cli(std::string("set ") + quoted(QUEUE_USB) + " autosleep_off=1");
    EXPECT_EQ(asked.exit_code, 4u);
    EXPECT_NE(asked.err.find("--yes"), std::string::npos) << asked.err;
    // The prefix without a value, so that a set of autosleep_off to any number would be counted.
    EXPECT_EQ(sim_count(sim_log(), "550D07"), 0);
    EXPECT_EQ(sim_get_number("autosleep_off"), 18);

    const CliResult yes = run_cli(std::string("set ") + quoted(QUEUE_USB) + " autosleep_off=1 --yes");
    EXPECT_EQ(yes.exit_code, 0u) << yes.err;
    EXPECT_EQ(sim_get_number("autosleep_off"), 1);
}

// A silent printer's read, as JSON and as text; its other commands are rows
// of CliFleet.EveryFailureGivesOneJsonObjectWithItsExitCode.
TEST(CliFailure, SilentPrinterLeavesItsValuesUnreadable)
{
    store_known_values();
    ASSERT_TRUE(sim_fault("silent"));
    const CliResult get = run_cli(std::string("get ") + quoted(QUEUE_ALIAS) + " poweroff --json");
    EXPECT_EQ(get.exit_code, 4u);
    const nlohmann::json printer = first_printer(get);
    // The setting asked for stays in the object as null, so a caller can tell a failed read from a
    // setting that was not requested.
    EXPECT_EQ(printer["settings"], (nlohmann::json{{"poweroff", nullptr}}));
    // Why it is null: the read's own message.
    const std::string why = printer["unread"]["poweroff"].get<std::string>();
    // A prefix test: rfind from position 0 can match only at the start. Just the first 30
    // characters of the resource text are compared, which leaves the rest of the message free to
    // differ.
    EXPECT_EQ(why.rfind("poweroff: " + resource_string(IDS_READ_FAILED).substr(0, 30), 0), 0u) << why;
    const CliResult text = run_cli(std::string("get ") + quoted(QUEUE_ALIAS) + " poweroff");
    EXPECT_EQ(text.out, "poweroff unreadable\n");
}

// One refused command line. The input is fed to standard input, and matters only to rows that get
// as far as reading a PIN code. In the table, exit code 2 goes with a bad command line or value, 3
// with a queue the program cannot serve.
struct Refusal {
    const char *name;
    std::string args;
    std::string input;
    unsigned long exit_code;
};

// Nothing reaches the printer for any of these.
TEST(CliRefused, BadInputGivesItsExitCodeAndNothingOnTheWire)
{
    store_known_values();
    const std::string usb = quoted(QUEUE_USB);
    // Some rows sit right at a limit: 256 is the first number too large for one byte, and
    // ThirteenChars is one character over. The row with poweroff=5 before a bad autosleep shows
    // that all values are checked before the first is sent.
    const Refusal cases[] = {
        {"number too large", "set " + usb + " poweroff=256", "", 2},
        {"negative number", "set " + usb + " autosleep=-1", "", 2},
        {"not a choice", "set " + usb + " cmdsys=2", "", 2},
        {"name too long", "set " + usb + " devname=ThirteenChars", "", 2},
        {"read-only setting", "set " + usb + " address=1", "", 2},
        {"pin word", "set " + usb + " pin=1234", "", 2},
        {"pin too short", "set " + usb + " pin=on", "123\n", 2},
        {"pin bad character", "set " + usb + " pin=on", "12-34\n", 2},
        {"bad value after a good one", "set " + usb + " poweroff=5 autosleep=x", "", 2},
        {"unknown setting", "get " + usb + " colour", "", 2},
        {"unknown setting to set", "set " + usb + " colour=1", "", 2},
        {"unknown command", "frobnicate " + usb, "", 2},
        {"reset without --yes", "reset " + usb, "", 2},
        {"reset of another driver", "reset " + quoted("Office Laser") + " --yes", "", 3},
        {"unknown option", "get " + usb + " --fast", "", 2},
        {"pin code as an option", "set " + usb + " pin=on --pin=Zx81Qy", "", 2},
        {"pin code as a stray word", "set " + usb + " pin=on Zx81Qy", "", 2},
        {"queue of another driver", "get " + quoted("Office Laser"), "", 3},
        {"no such queue", "get " + quoted("No Such Printer"), "", 3},
        {"port of no kind", "get " + quoted(QUEUE_LPT), "", 3},
        {"set on another driver", "set " + quoted("Office Laser") + " poweroff=5", "", 3},
    };
    for (const Refusal &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, so that bytes sent by one case are not blamed on the next.
        ASSERT_TRUE(sim_log_clear());
        const CliResult r = run_cli(c.args, c.input);
        ASSERT_TRUE(r.ran);
        EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
        EXPECT_FALSE(r.err.empty());
        // A code typed in the wrong place must not be repeated in the error message. Two rows
        // contain this one; for the others the check passes trivially.
        EXPECT_EQ(r.err.find("Zx81Qy"), std::string::npos) << r.err;
        EXPECT_TRUE(sim_log().empty()) << sim_hex_to_printer(sim_log());
        // Still the stored value. The rows that try 5 or 256 would show up here if anything had
        // been applied.
        EXPECT_EQ(sim_get_number("poweroff"), 42);
    }
}

// pin=on with no line at all on standard input, whether an empty pipe, the
// null device or no handle: refused at once as usage, before the printer's
// lock is waited for, and nothing is sent.
TEST(CliRefused, PinOnWithNothingOnStandardInputIsRefusedAtOnce)
{
    store_known_values();
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    const HANDLE null_device = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                           OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(null_device, INVALID_HANDLE_VALUE);
    const struct {
        const char *what;
        HANDLE input;  // nullptr: an empty pipe
    } cases[] = {{"empty pipe", nullptr}, {"null device", null_device}, {"no handle", INVALID_HANDLE_VALUE}};
    // Another run holds the printer: a run that waited for it would end busy.
    ASSERT_EQ(take_queue_lock(QUEUE_USB, 0), 1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CliProcess run;
        ASSERT_TRUE(run.start(guidriver::bin_dir() + "\\vx318cli.exe",
                              "set " + quoted(QUEUE_USB) + " pin=on --wait 1 --json", "", c.input));
        const CliResult r = run.finish();
        ASSERT_TRUE(r.ran);
        EXPECT_EQ(r.exit_code, 2u) << r.out;
        EXPECT_EQ(report_of(r)["error"],
                  "pin: no PIN code came on standard input (it is empty or closed); give the code there as one"
                  " line, or type it at a console") << r.out;
    }
    release_queue_lock();
    CloseHandle(null_device);
    EXPECT_TRUE(sim_log().empty()) << sim_hex_to_printer(sim_log());
}

// pin=on with a standard input that stays open and brings nothing yet, as
// a fleet tool's pipe may: the run says on standard error what it waits
// for before it waits, then takes the line when it comes.
TEST(CliRefused, PinOnFromAnOpenPipeSaysWhatItWaitsFor)
{
    ASSERT_TRUE(sim_set("pinstate", 1));
    ASSERT_TRUE(sim_log_clear());
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    HANDLE in_read = nullptr, in_write = nullptr, err_read = nullptr, err_write = nullptr;
    ASSERT_TRUE(CreatePipe(&in_read, &in_write, &inherited, 0));
    ASSERT_TRUE(CreatePipe(&err_read, &err_write, &inherited, 0));
    SetHandleInformation(in_write, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);
    CliProcess run;
    ASSERT_TRUE(run.start(guidriver::bin_dir() + "\\vx318cli.exe", "set " + quoted(QUEUE_USB) + " pin=on", "",
                          in_read, err_write));
    CloseHandle(in_read);
    CloseHandle(err_write);
    std::string err;
    const auto said = [&] {
        DWORD waiting = 0;
        char chunk[512];
        DWORD got = 0;
        if (PeekNamedPipe(err_read, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0
            && ReadFile(err_read, chunk, sizeof chunk, &got, nullptr))
            err.append(chunk, got);
        return err.find("pin: waiting for the PIN code on standard input") != std::string::npos;
    };
    EXPECT_TRUE(guidriver::wait_until(said, 20000)) << err;
    EXPECT_TRUE(sim_log().empty()) << sim_hex_to_printer(sim_log());
    const std::string line = "Qz93Kw7\r\n";
    DWORD written = 0;
    WriteFile(in_write, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(in_write);
    const CliResult r = run.finish();
    CloseHandle(err_read);
    ASSERT_TRUE(r.ran);
    EXPECT_EQ(r.exit_code, 0u) << r.out;
    EXPECT_EQ(sim_get("pincode"), "Qz93Kw7");
    EXPECT_EQ(err.find("Qz93Kw7"), std::string::npos) << err;
}

TEST(CliList, ListsTheDriversQueuesWithPortAndKind)
{
    const CliResult r = run_cli("list");
    EXPECT_EQ(r.exit_code, 0u) << r.err;
    // Queue, port and kind are separated by tabs. Each line is searched for on its own, so the
    // order of the queues is free. The LPT queue is listed as unsupported although get refuses it
    // with exit code 3.
    EXPECT_NE(r.out.find("VX-318 USB\tUSB001\tusb\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("VX-318 TGCOM\tTGCOM5\tcom-alias\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("VX-318 COM\tCOM6:\tcom\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("VX-318 LPT\tLPT1:\tunsupported\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Office Laser"), std::string::npos) << r.out;

    const CliResult help = run_cli("--help");
    EXPECT_EQ(help.exit_code, 0u);
    EXPECT_NE(help.out.find("Exit codes"), std::string::npos);
}



// The steps build on one another: the saved file first matches the printer, then differs after
// poweroff is changed behind its back, and apply finally brings 42 back.
TEST(CliProfile, SaveDiffAndApplyChangeOnlyWhatDiffers)
{
    store_known_values();
    const std::string file = scratch_dir("cli-profile") + "\\desk.json";
    const std::string usb = quoted(QUEUE_USB);
    const CliResult saved = run_cli("save " + usb + " \"" + file + "\"");
    ASSERT_EQ(saved.exit_code, 0u) << saved.err;
    const nlohmann::json profile = nlohmann::json::parse(file_text(file));
    EXPECT_EQ(profile["format_version"], 1);
    EXPECT_EQ(profile["address"], "00:1B:2C:3D:4E:5F");
    EXPECT_TRUE(profile["read_at"].is_string());
    // The name belongs to one printer: only --with-name saves it.
    EXPECT_EQ(profile["settings"],
              (nlohmann::json{{"poweroff", 42}, {"cmdsys", 3}, {"autosleep", 17}, {"autosleep_off", 18},
                              {"powersave", 1}, {"devicefind", 0}}));
    // Checked before the diffs, while the log holds only what save sent: the name was not merely
    // left out of the file, it was never read.
    EXPECT_EQ(sim_count(sim_log(), READ_NAME), 0);
    EXPECT_EQ(set_commands_sent(sim_log()), 0);

    const CliResult same = run_cli("diff " + usb + " \"" + file + "\"");
    EXPECT_EQ(same.exit_code, 0u) << same.err;
    EXPECT_EQ(same.out, "");

    ASSERT_TRUE(sim_set("poweroff", 5));
    const CliResult differs = run_cli("diff " + usb + " \"" + file + "\"");
    // Exit code 1 means that the comparison worked and found a difference, distinct from 2 for bad
    // input and 4 for a failed printer.
    EXPECT_EQ(differs.exit_code, 1u) << differs.err;
    EXPECT_EQ(differs.out, "poweroff: printer 5, profile 42\n");

    ASSERT_TRUE(sim_log_clear());
    const CliResult applied = run_cli("apply \"" + file + "\" " + usb + " --json");
    EXPECT_EQ(applied.exit_code, 0u) << applied.err;
    const nlohmann::json report = report_of(applied);
    ASSERT_EQ(report["printers"].size(), 1u);
    EXPECT_EQ(report["printers"][0]["queue"], QUEUE_USB);
    EXPECT_EQ(report["printers"][0]["exit_code"], 0);
    EXPECT_EQ(report["printers"][0]["committed"], true);
    EXPECT_EQ(report["printers"][0]["changed"], nlohmann::json::array({"poweroff"}));
    EXPECT_EQ(sim_get_number("poweroff"), 42);
    const std::vector<WireChunk> log = sim_log();
    // The last byte, 0x2A, is 42, the profile's poweroff. The next check counts set commands of
    // all kinds: one, though the profile holds six settings, because the other five already match.
    EXPECT_EQ(sim_count(log, "550B030D2A"), 1);
    EXPECT_EQ(set_commands_sent(log), 1) << sim_hex_to_printer(log);
}

TEST(CliProfile, AProfileOnStandardInputIsTakenAsItsBytes)
{
    store_known_values();
    // UTF-16 with its mark and CR LF line ends, as PowerShell writes it:
    // read as bytes, not as text the C runtime would translate.
    const std::string text = "{\r\n\"format_version\": 1,\r\n\"settings\": {\"poweroff\": 26}\r\n}\r\n";
    std::string utf16 = "\xFF\xFE";
    for (const char c : text)
        utf16 += std::string(1, c) + '\0';
    const CliResult applied = run_cli("apply - " + quoted(QUEUE_USB) + " --json", utf16);
    EXPECT_EQ(applied.exit_code, 0u) << applied.err;
    EXPECT_EQ(first_printer(applied)["changed"], nlohmann::json::array({"poweroff"}));
    EXPECT_EQ(sim_get_number("poweroff"), 26);

    ASSERT_TRUE(sim_log_clear());
    const CliResult large = run_cli("diff " + quoted(QUEUE_USB) + " - --json", text + std::string(64 * 1024, ' '));
    EXPECT_EQ(large.exit_code, 2u) << large.err;
    EXPECT_EQ(report_of(large)["error"], "standard input is larger than 64 KB");
    EXPECT_TRUE(sim_log().empty());
}

TEST(CliProfile, ApplyGoesOnPastAFailingPrinterAndNamesIt)
{
    store_known_values();
    const char nowhere[] = "VX-318 Nowhere";
    // Its serial device does not exist.
    ASSERT_TRUE(e2e::add_driver_queue(nowhere, "TGCOM9"));
    const std::string dir = scratch_dir("cli-apply");
    nlohmann::json profile = {{"format_version", 1},
                              {"address", "00:1B:2C:3D:4E:5F"},
                              {"read_at", "2026-12-16T03:00:00Z"},
                              {"settings",
                               {{"poweroff", 42}, {"cmdsys", 3}, {"autosleep", 17}, {"autosleep_off", 1},
                                {"powersave", 1}, {"devname", "Desk 7"}, {"devicefind", 0}}}};
    const std::string file = dir + "\\fleet.json";
    std::ofstream(file, std::ios::binary) << profile.dump();
    // A folder that is not there yet: apply makes it.
    const std::string backups = scratch_dir("cli-backups") + "\\fleet\\today";

    const CliResult r = run_cli("apply \"" + file + "\" " + quoted(QUEUE_USB) + " " + quoted(nowhere) + " "
                                + quoted(QUEUE_ALIAS) + " --json --jobs 1 --backup \"" + backups + "\"");
    EXPECT_EQ(r.exit_code, 4u) << r.err;
    const nlohmann::json report = report_of(r);
    ASSERT_EQ(report["printers"].size(), 3u);
    EXPECT_EQ(report["printers"][0]["exit_code"], 0);
    EXPECT_EQ(report["printers"][0]["changed"], nlohmann::json::array({"autosleep_off"}));
    EXPECT_EQ(report["printers"][1]["queue"], nowhere);
    EXPECT_EQ(report["printers"][1]["exit_code"], 4);
    const std::string error = report["printers"][1]["error"].get<std::string>();
    EXPECT_EQ(error.rfind("poweroff: " + resource_string(IDS_READ_FAILED).substr(0, 30), 0), 0u) << error;
    // The same simulated printer stands behind the third queue, on a port
    // of its own, one job at a time: changed by the first, it is read and
    // found to match.
    EXPECT_EQ(report["printers"][2]["exit_code"], 0);
    EXPECT_EQ(report["printers"][2]["changed"], nlohmann::json::array());
    EXPECT_EQ(report["error"], error);
    EXPECT_EQ(sim_get_number("autosleep_off"), 1);
    EXPECT_EQ(set_commands_sent(sim_log()), 1);

    // The printer that changed was saved first, named by computer, queue
    // and address; nothing of the others.
    const std::vector<std::string> saved = files_in(backups);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].rfind(computer_name() + "_VX-318 USB_00-1B-2C-3D-4E-5F_", 0), 0u) << saved[0];
    const nlohmann::json backup = nlohmann::json::parse(file_text(backups + "\\" + saved[0]));
    EXPECT_EQ(backup["settings"]["autosleep_off"], 18);
    EXPECT_EQ(backup["settings"]["devname"], "Desk 7");
}

TEST(CliProfile, BadProfileIsRefusedNamingTheFieldAndNothingIsSent)
{
    store_known_values();
    const std::string dir = scratch_dir("cli-bad");
    // Each field text must appear in the error message, so the refusal has to name the culprit and
    // not just fail. For the duplicate, the wording after the field name is checked too.
    const struct {
        const char *what;
        std::string text;
        const char *field;
    } cases[] = {
        {"unknown version", R"({"format_version":7,"address":"","read_at":"","settings":{}})", "format_version"},
        {"setting given twice", R"({"format_version":1,"settings":{"poweroff":1,"poweroff":2}})",
         "settings.poweroff: given twice"},
        {"out of rule",
         R"({"format_version":1,"address":"","read_at":"","settings":{"poweroff":300,"cmdsys":1,"autosleep":1,"autosleep_off":1,"powersave":1,"devname":"A","devicefind":0}})",
         "settings.poweroff"},
        {"ill-typed", R"({"format_version":1,"address":5,"read_at":"","settings":{}})", "address"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir + "\\bad.json";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        ASSERT_TRUE(sim_log_clear());
        // Both commands that read a profile must refuse it alike. Their arguments come in opposite
        // order, file first for apply and queue first for diff.
        for (const std::string &command : {"apply \"" + file + "\" " + quoted(QUEUE_USB),
                                           "diff " + quoted(QUEUE_USB) + " \"" + file + "\""}) {
            const CliResult r = run_cli(command);
            EXPECT_EQ(r.exit_code, 2u) << r.err;
            EXPECT_NE(r.err.find(c.field), std::string::npos) << r.err;
            // With --quiet nothing goes to standard error, so the JSON report is the only place
            // left for the message and must name the field itself.
            const CliResult json = run_cli(command + " --json --quiet");
            EXPECT_EQ(json.err, "");
            const std::string error = report_of(json)["error"].get<std::string>();
            EXPECT_NE(error.find(c.field), std::string::npos) << error;
        }
        // Covers all four runs on this file. Even diff, which only reads, must not contact the
        // printer before the profile has been accepted.
        EXPECT_TRUE(sim_log().empty());
    }
}

}  // namespace
