// vx318cli on Linux over several printers by device path: the simulator's
// first printer and three more, on serial and printer-class
// pseudo-terminals, two of them alike but for their address.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cli_native.h"
#include "tests/console/csv_reader.h"
#include "tests/simctl/simctl.h"

using nlohmann::json;

namespace {

// The four printers and the device path each is named by.
struct Fleet {
    std::unique_ptr<SimPrinter> sims[4];
    std::string devices[4];
    const char *names[4] = {"Front Desk", "Front Desk", "Back Office", "Kasse, \"3\""};
    const char *addresses[4] = {"0A0B0C0D0E01", "0A0B0C0D0E02", "0A0B0C0D0E03", "0A0B0C0D0E04"};
};

std::string shown(const char *address)
{
    std::string s;
    for (int i = 0; i < 12; i += 2)
        s += (s.empty() ? "" : ":") + std::string(address + i, 2);
    return s;
}

// When the first bytes reached the printer, or -1.
long first_sent(const std::vector<WireChunk> &log)
{
    for (const WireChunk &c : log)
        if (c.to_printer)
            return c.time_ms;
    return -1;
}

class LinuxCliFleet : public ::testing::Test {
protected:
    void SetUp() override
    {
        without_cups();
        f_.sims[0].reset(new SimPrinter());
        f_.sims[1].reset(new SimPrinter("USB002"));
        f_.sims[2].reset(new SimPrinter("USB003"));
        f_.sims[3].reset(new SimPrinter("USB004"));
        f_.devices[0] = sim_serial_device();
        f_.devices[1] = f_.sims[1]->pty();
        f_.devices[2] = "usb:" + f_.sims[2]->usb_pty();
        f_.devices[3] = "usb:" + f_.sims[3]->usb_pty();
        for (int i = 0; i < 4; ++i) {
            SimPrinter &p = *f_.sims[i];
            ASSERT_FALSE(f_.devices[i].empty() || f_.devices[i] == "usb:") << i;
            ASSERT_TRUE(p.reset());
            ASSERT_TRUE(p.command(std::string("SET devname ") + f_.names[i]));
            ASSERT_TRUE(p.set("address", f_.addresses[i]));
        }
        clear_logs();
    }

    void clear_logs()
    {
        for (auto &p : f_.sims)
            ASSERT_TRUE(p->log_clear());
    }

    std::vector<std::string> with_all(std::vector<std::string> args)
    {
        for (const std::string &d : f_.devices)
            args.push_back(d);
        return args;
    }

    Fleet f_;
};

TEST_F(LinuxCliFleet, InventoryInJsonGivesEveryPrinterInTheOrderGiven)
{
    ASSERT_TRUE(f_.sims[2]->set("poweroff", 45));
    const NativeRun r = run_native_cli(with_all({"inventory", "--json"}));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const json &printers = r.report["printers"];
    ASSERT_EQ(printers.size(), 4u) << r.out;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const json &p = printers[i];
        const bool usb = i >= 2;
        EXPECT_EQ(p["queue"], f_.devices[i]);
        EXPECT_EQ(p["port_kind"], usb ? "usb" : "serial");
        EXPECT_EQ(p["model_ok"], true);
        EXPECT_EQ(p["firmware"], usb ? "1.05" : "unknown");
        EXPECT_EQ(p["device_name"], f_.names[i]);
        EXPECT_EQ(p["address"], shown(f_.addresses[i]));
        EXPECT_EQ(p["settings"]["poweroff"], i == 2 ? 45 : 60);
        EXPECT_FALSE(p["read_at"].get<std::string>().empty());
        EXPECT_EQ(p["exit_code"], 0);
    }
    // The version is asked of the printer-class devices only.
    EXPECT_EQ(sim_count(f_.sims[1]->log(), "550E01"), 0);
    EXPECT_EQ(sim_count(f_.sims[2]->log(), "550E01"), 1);
}

TEST_F(LinuxCliFleet, InventoryInCsvReadsBackAsATableAndAFailedPrinterHasItsRow)
{
    ASSERT_TRUE(f_.sims[1]->fault("silent"));
    const NativeRun r = run_native_cli(with_all({"inventory", "--csv"}));
    EXPECT_EQ(r.exit_code, 4) << r.err;
    std::vector<CsvRecord> rows;
    ASSERT_TRUE(read_csv(r.out, &rows)) << r.out;
    ASSERT_EQ(rows.size(), 5u) << r.out;
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        std::string queue, name, address, code, error, firmware;
        ASSERT_TRUE(csv_cell(rows, i, "queue", &queue) && csv_cell(rows, i, "devname", &name)
                    && csv_cell(rows, i, "address", &address) && csv_cell(rows, i, "exit_code", &code)
                    && csv_cell(rows, i, "error", &error) && csv_cell(rows, i, "firmware", &firmware));
        EXPECT_EQ(queue, f_.devices[i]);
        EXPECT_EQ(code, i == 1 ? "4" : "0");
        EXPECT_EQ(error.empty(), i != 1);
        EXPECT_EQ(name, i == 1 ? "" : f_.names[i]);
        EXPECT_EQ(address, i == 1 ? "" : shown(f_.addresses[i]));
        EXPECT_EQ(firmware, i >= 2 ? "1.05" : "unknown");
    }
}

TEST_F(LinuxCliFleet, PrintersAreChosenByAddressAndByName)
{
    const NativeRun by_address = run_native_cli(with_all({"get", "poweroff", "--address", "0a:0b:0c:0d:0e:03", "--json"}));
    ASSERT_EQ(by_address.exit_code, 0) << by_address.err;
    ASSERT_EQ(by_address.report["printers"].size(), 1u);
    EXPECT_EQ(by_address.report["printers"][0]["queue"], f_.devices[2]);

    const NativeRun by_name = run_native_cli(with_all({"get", "poweroff", "--name", "Kasse, \"3\"", "--json"}));
    ASSERT_EQ(by_name.exit_code, 0) << by_name.err;
    ASSERT_EQ(by_name.report["printers"].size(), 1u);
    EXPECT_EQ(by_name.report["printers"][0]["queue"], f_.devices[3]);

    const NativeRun two = run_native_cli(with_all({"get", "--name", "Front Desk", "--json"}));
    EXPECT_EQ(two.exit_code, 2) << two.err;
    EXPECT_EQ(two.report["printers"].size(), 0u);
    const std::string both = two.report["error"];
    EXPECT_NE(both.find(f_.devices[0]), std::string::npos) << both;
    EXPECT_NE(both.find(f_.devices[1]), std::string::npos) << both;

    const NativeRun none = run_native_cli(with_all({"get", "--address", "00:00:00:00:00:01", "--json"}));
    EXPECT_EQ(none.exit_code, 3) << none.err;
    EXPECT_EQ(none.report["printers"].size(), 0u);
    const std::string found = none.report["error"];
    for (const char *a : f_.addresses)
        EXPECT_NE(found.find(shown(a)), std::string::npos) << found;
    // Choosing asked for the address and the name, and changed nothing.
    for (auto &p : f_.sims)
        EXPECT_EQ(p->get_number("commits"), 0);
}

TEST_F(LinuxCliFleet, AProfileFromOnePrinterIsRefusedOnAnotherUnlessAnyPrinterIsGiven)
{
    const std::string profile = std::string(getenv("VX318_WORK")) + "/front.json";
    ASSERT_EQ(run_native_cli({"save", "--all", profile, "--address", shown(f_.addresses[0]), f_.devices[0]}).exit_code, 2)
        << "--all and a device together";
    ASSERT_EQ(run_native_cli({"save", f_.devices[0], profile, "--address", shown(f_.addresses[0])}).exit_code, 0);
    ASSERT_TRUE(f_.sims[1]->set("poweroff", 90));
    const NativeRun refused = run_native_cli({"apply", profile, f_.devices[1], "--json"});
    EXPECT_EQ(refused.exit_code, 3) << refused.err;
    EXPECT_EQ(f_.sims[1]->get_number("poweroff"), 90);
    EXPECT_EQ(f_.sims[1]->get_number("commits"), 0);
    const NativeRun same = run_native_cli({"apply", profile, f_.devices[0], "--json"});
    EXPECT_EQ(same.exit_code, 0) << same.err;
    const NativeRun any = run_native_cli({"apply", profile, f_.devices[1], "--any-printer", "--json"});
    EXPECT_EQ(any.exit_code, 0) << any.err;
    EXPECT_EQ(f_.sims[1]->get_number("poweroff"), 60);
}

TEST_F(LinuxCliFleet, ApplyRunsThePrintersAtOnceEachOneExchangeAtATime)
{
    const std::string profile = std::string(getenv("VX318_WORK")) + "/wanted.json";
    ASSERT_EQ(run_native_cli({"save", f_.devices[0], profile}).exit_code, 0);
    // Every printer has a change to make: one with none ends within a few
    // milliseconds, maybe before the last worker has begun.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(f_.sims[i]->set("autosleep", 10 + i));
    clear_logs();
    const NativeRun r = run_native_cli(with_all({"apply", "--any-printer", profile, "--json"}));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_EQ(r.report["printers"].size(), 4u);
    long latest_start = -1, earliest_end = -1;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.report["printers"][i]["queue"], f_.devices[i]);
        EXPECT_EQ(f_.sims[i]->get_number("autosleep"), 30);
        EXPECT_EQ(f_.sims[i]->get_number("commits"), 1);
        const std::vector<WireChunk> log = f_.sims[i]->log();
        ASSERT_FALSE(log.empty());
        // One exchange at a time: nothing is sent while a reply is coming,
        // so every request's bytes end before its reply's begin.
        for (size_t k = 1; k + 1 < log.size(); ++k) {
            if (!log[k].to_printer && log[k + 1].to_printer) {
                EXPECT_LE(log[k].time_ms, log[k + 1].time_ms);
            }
        }
        latest_start = std::max(latest_start, first_sent(log));
        earliest_end = earliest_end < 0 ? log.back().time_ms : std::min(earliest_end, log.back().time_ms);
    }
    // In parallel: every printer had begun before any had ended.
    EXPECT_LT(latest_start, earliest_end);
}

TEST_F(LinuxCliFleet, ASilentPrinterCostsOnlyItsOwnBudget)
{
    ASSERT_TRUE(f_.sims[3]->fault("silent"));
    clear_logs();
    // The silent one first: one after another, the others would wait for it.
    const NativeRun r = run_native_cli({"get", f_.devices[3], f_.devices[0], f_.devices[1], f_.devices[2], "--json"});
    EXPECT_EQ(r.exit_code, 4) << r.err;
    const json &printers = r.report["printers"];
    ASSERT_EQ(printers.size(), 4u);
    EXPECT_EQ(printers[0]["exit_code"], 4);
    const long silent_start = first_sent(f_.sims[3]->log());
    ASSERT_GE(silent_start, 0);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(printers[i + 1]["exit_code"], 0);
        // Each began before the silent printer's first status budget (2 s)
        // had run out.
        EXPECT_LT(first_sent(f_.sims[i]->log()), silent_start + 2000);
    }
}

TEST_F(LinuxCliFleet, ARunEndedMidFleetReportsThePrintersThatHadEnded)
{
    ASSERT_TRUE(f_.sims[0]->fault("silent"));
    // The silent one first: the others have ended while it still waits
    // for its first status reply, and their parts are kept whole.
    const NativeRun r = run_native_cli_ended(
        {"get", "poweroff", f_.devices[0], f_.devices[1], f_.devices[2], f_.devices[3], "--json"}, 1);
    EXPECT_EQ(r.exit_code, 4) << r.err;
    const json &printers = r.report["printers"];
    std::vector<std::string> reported;
    for (const json &p : printers) {
        reported.push_back(p["queue"]);
        EXPECT_EQ(p["exit_code"], 0) << p.dump();
    }
    EXPECT_EQ(reported, (std::vector<std::string>{f_.devices[1], f_.devices[2], f_.devices[3]})) << r.out;
}

TEST_F(LinuxCliFleet, InventoryInCsvKeepsANameAsTextThatASpreadsheetOrATerminalWouldRun)
{
    // What a spreadsheet takes for a formula starts with one of the first
    // three's; a terminal runs what follows an escape byte.
    const struct {
        const char *name;
        const char *cell;
    } CASES[4] = {
        {"=1+2", "'=1+2"}, {"+A1,-2", "'+A1,-2"}, {"@SUM(A1)", "'@SUM(A1)"}, {"\x1b]2;X\x07Y", "\\x1b]2;X\\x07Y"},
    };
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(f_.sims[i]->command(std::string("SET devname ") + CASES[i].name));
    const NativeRun r = run_native_cli(with_all({"inventory", "--csv"}));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::vector<CsvRecord> rows;
    ASSERT_TRUE(read_csv(r.out, &rows)) << r.out;
    for (size_t i = 0; i < 4; ++i) {
        std::string name;
        ASSERT_TRUE(csv_cell(rows, i, "devname", &name)) << r.out;
        EXPECT_EQ(name, CASES[i].cell);
    }
}

TEST_F(LinuxCliFleet, ASelectorIsNotDecidedWhileAPrinterThatMayHoldItCannotBeAsked)
{
    // The second printer says nothing. It may be the other "Front Desk",
    // or the one with its address: the run fails as that printer does.
    ASSERT_TRUE(f_.sims[1]->fault("silent"));
    const std::vector<std::string> selectors[2] = {{"--name", "Front Desk"}, {"--address", shown(f_.addresses[1])}};
    for (const std::vector<std::string> &selector : selectors) {
        SCOPED_TRACE(selector[0]);
        const NativeRun r = run_native_cli(with_all({"get", "poweroff", selector[0], selector[1], "--json"}));
        EXPECT_EQ(r.exit_code, 4) << r.err;
        EXPECT_EQ(r.report["printers"].size(), 0u) << r.out;
        const std::string error = r.report["error"];
        EXPECT_NE(error.find(f_.devices[1]), std::string::npos) << error;
    }
}

}  // namespace
