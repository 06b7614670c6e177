// vx318cli over a dozen simulated printers on USB and COM ports, in pairs
// alike but for their address: the inventory in JSON and in CSV, printers
// chosen by address and by name, and a profile kept to its printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/e2e_support.h"
#include "tests/console/cli_run.h"
#include "tests/console/csv_reader.h"
#include "tests/settings/page_e2e.h"
#include "tests/simctl/simctl.h"

using nlohmann::json;

namespace {

struct Member {
    std::string queue;
    std::string port;  // USB011, or COM7
    bool usb;
    std::string name;
    std::string address;  // as the printer shows it
};

const int USB_PORTS[] = {11, 12, 13, 14, 15, 16, 17, 18};
const int COM_PORTS[] = {7, 8, 9, 10};

// Two printers to a name, each with an address of its own; one name is
// one a CSV must quote.
std::vector<Member> members()
{
    std::vector<Member> m;
    char address[32];
    int n = 0;
    for (const int port : USB_PORTS) {
        std::snprintf(address, sizeof address, "0A:0B:0C:0D:0E:%02X", ++n);
        m.push_back({"Inventory USB" + std::to_string(port), "USB0" + std::to_string(port), true,
                     n <= 2 ? "Kasse, \"Nord\"" : "Desk " + std::to_string((n + 1) / 2), address});
    }
    for (const int port : COM_PORTS) {
        std::snprintf(address, sizeof address, "0A:0B:0C:0D:0E:%02X", ++n);
        m.push_back({"Inventory COM" + std::to_string(port), "COM" + std::to_string(port), false,
                     "Desk " + std::to_string((n + 1) / 2), address});
    }
    return m;
}

std::string lower(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string without_colons(std::string s)
{
    std::string out;
    for (const char c : s)
        if (c != ':')
            out += c;
    return out;
}

class CliInventory : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const char *prefix = std::getenv("WINEPREFIX");
        ASSERT_NE(prefix, nullptr);
        for (const Member &m : members()) {
            sims().emplace_back(m.usb ? new SimPrinter(m.port)
                                      : new SimPrinter(m.port, {std::string(prefix) + "/dosdevices/" + lower(m.port)}));
            ASSERT_TRUE(e2e::add_driver_queue(m.queue.c_str(), (m.usb ? m.port : m.port + ":").c_str())) << m.queue;
        }
    }
    static void TearDownTestSuite() { sims().clear(); }

    static std::vector<std::unique_ptr<SimPrinter>> &sims()
    {
        static std::vector<std::unique_ptr<SimPrinter>> s;
        return s;
    }

    void SetUp() override
    {
        for (size_t i = 0; i < fleet_.size(); ++i) {
            SimPrinter &p = *sims()[i];
            ASSERT_TRUE(p.reset());
            ASSERT_TRUE(p.command("SET devname " + fleet_[i].name));
            ASSERT_TRUE(p.set("address", without_colons(fleet_[i].address)));
        }
    }

    std::string all_queues() const
    {
        std::string line;
        for (const Member &m : fleet_)
            line += " " + ::quoted(m.queue);
        return line;
    }

    std::vector<Member> fleet_ = members();
};

TEST_F(CliInventory, JsonAndCsvGiveEveryPrinterInTheOrderOfTheQueues)
{
    ASSERT_TRUE(sims()[3]->set("poweroff", 45));
    ASSERT_TRUE(sims()[9]->fault("silent"));
    const CliResult r = run_cli("inventory" + all_queues() + " --json");
    EXPECT_EQ(r.exit_code, 4u) << r.err;
    const json printers = report_of(r)["printers"];
    ASSERT_EQ(printers.size(), fleet_.size()) << r.out;
    for (size_t i = 0; i < fleet_.size(); ++i) {
        SCOPED_TRACE(fleet_[i].queue);
        const json &p = printers[i];
        EXPECT_EQ(p["queue"], fleet_[i].queue);
        EXPECT_EQ(p["port_kind"], fleet_[i].usb ? "usb" : "com");
        if (i == 9) {
            EXPECT_EQ(p["exit_code"], 4);
            EXPECT_TRUE(p["error"].is_string());
            EXPECT_TRUE(p["address"].is_null());
            continue;
        }
        EXPECT_EQ(p["exit_code"], 0);
        EXPECT_EQ(p["model_ok"], true);
        EXPECT_EQ(p["firmware"], fleet_[i].usb ? "1.05" : "unknown");
        EXPECT_EQ(p["device_name"], fleet_[i].name);
        EXPECT_EQ(p["address"], fleet_[i].address);
        EXPECT_EQ(p["settings"]["poweroff"], i == 3 ? 45 : 60);
        EXPECT_FALSE(p["read_at"].get<std::string>().empty());
    }

    const CliResult csv = run_cli("inventory" + all_queues() + " --csv");
    EXPECT_EQ(csv.exit_code, 4u) << csv.err;
    std::vector<CsvRecord> rows;
    ASSERT_TRUE(read_csv(csv.raw_out, &rows)) << json(csv.raw_out).dump();
    ASSERT_EQ(rows.size(), fleet_.size() + 1) << csv.out;
    for (size_t i = 0; i < fleet_.size(); ++i) {
        SCOPED_TRACE(fleet_[i].queue);
        std::string queue, name, address, code, poweroff;
        ASSERT_TRUE(csv_cell(rows, i, "queue", &queue) && csv_cell(rows, i, "devname", &name)
                    && csv_cell(rows, i, "address", &address) && csv_cell(rows, i, "exit_code", &code)
                    && csv_cell(rows, i, "poweroff", &poweroff));
        EXPECT_EQ(queue, fleet_[i].queue);
        EXPECT_EQ(code, i == 9 ? "4" : "0");
        EXPECT_EQ(name, i == 9 ? "" : fleet_[i].name);
        EXPECT_EQ(address, i == 9 ? "" : fleet_[i].address);
        EXPECT_EQ(poweroff, i == 9 ? "" : i == 3 ? "45" : "60");
    }
}

TEST_F(CliInventory, PrintersAreChosenByAddressAndByNameAndAFaultNamesWhatWasFound)
{
    const CliResult one = run_cli("get poweroff" + all_queues() + " --address " + lower(fleet_[10].address) + " --json");
    ASSERT_EQ(one.exit_code, 0u) << one.err;
    ASSERT_EQ(report_of(one)["printers"].size(), 1u);
    EXPECT_EQ(report_of(one)["printers"][0]["queue"], fleet_[10].queue);

    const CliResult two = run_cli("get" + all_queues() + " --name " + ::quoted(fleet_[4].name) + " --json");
    EXPECT_EQ(two.exit_code, 2u) << two.err;
    EXPECT_EQ(report_of(two)["printers"].size(), 0u);
    const std::string both = report_of(two)["error"];
    EXPECT_NE(both.find(fleet_[4].queue), std::string::npos) << both;
    EXPECT_NE(both.find(fleet_[5].queue), std::string::npos) << both;

    const CliResult none = run_cli("get" + all_queues() + " --address 00:00:00:00:00:01 --json");
    EXPECT_EQ(none.exit_code, 3u) << none.err;
    const std::string found = report_of(none)["error"];
    for (const Member &m : fleet_)
        EXPECT_NE(found.find(m.address), std::string::npos) << found;
    for (const auto &p : sims())
        EXPECT_EQ(p->get_number("commits"), 0);
}

TEST_F(CliInventory, AProfileFromOneAddressIsRefusedOnAnotherUnlessAnyPrinterIsGiven)
{
    const std::string profile = scratch_dir("inventory") + "\\desk.json";
    const Member &from = fleet_[2], &to = fleet_[3];
    ASSERT_EQ(run_cli("save " + ::quoted(from.queue) + " " + ::quoted(profile)).exit_code, 0u);
    ASSERT_TRUE(sims()[3]->set("poweroff", 90));
    const CliResult refused = run_cli("apply " + ::quoted(profile) + " " + ::quoted(to.queue) + " --json");
    EXPECT_EQ(refused.exit_code, 3u) << refused.err;
    EXPECT_EQ(sims()[3]->get_number("poweroff"), 90);
    EXPECT_EQ(set_commands_sent(sims()[3]->log()), 0);
    const CliResult any = run_cli("apply " + ::quoted(profile) + " " + ::quoted(to.queue) + " --any-printer --json");
    EXPECT_EQ(any.exit_code, 0u) << any.err;
    EXPECT_EQ(sims()[3]->get_number("poweroff"), 60);
}

}  // namespace

namespace {

bool is_usb(const Member &m)
{
    return m.usb;
}

// The first and last moment the printer's wire was used.
struct WireSpan {
    long first;
    long last;
};
WireSpan span_of(const std::vector<WireChunk> &log)
{
    return {log.front().time_ms, log.back().time_ms};
}

}  // namespace

// The fleet run in parallel: each printer is asked as if it were alone,
// so one exchange never mixes with another on its wire, and the serial
// printers, each on a port of its own, are worked on at the same time.
TEST_F(CliInventory, ApplyToAllRunsTheSerialPortsSideBySideAndEachPrinterAsAlone)
{
    const std::string profile = scratch_dir("inventory") + "\\poweroff.json";
    ASSERT_TRUE(write_text_file(profile, R"({"format_version": 1, "settings": {"poweroff": 30}})"));
    for (const auto &p : sims())
        ASSERT_TRUE(p->log_clear());
    const CliResult r = run_cli("apply " + ::quoted(profile) + all_queues() + " --any-printer --json");
    ASSERT_EQ(r.exit_code, 0u) << r.err;
    std::vector<std::vector<WireChunk>> logs;
    for (const auto &p : sims()) {
        logs.push_back(p->log());
        EXPECT_EQ(p->get_number("poweroff"), 30);
    }
    // Alike printers of one kind were sent the very same bytes.
    for (size_t i = 1; i < fleet_.size(); ++i) {
        const size_t first = is_usb(fleet_[i]) ? 0 : 8;
        SCOPED_TRACE(fleet_[i].queue);
        ASSERT_FALSE(logs[i].empty());
        EXPECT_EQ(sim_hex_to_printer(logs[i]), sim_hex_to_printer(logs[first]));
        EXPECT_EQ(sim_hex_from_printer(logs[i]), sim_hex_from_printer(logs[first]));
    }
    // Every serial printer's wire was busy while each other's was.
    for (size_t i = 8; i < fleet_.size(); ++i)
        for (size_t j = i + 1; j < fleet_.size(); ++j) {
            const WireSpan a = span_of(logs[i]), b = span_of(logs[j]);
            EXPECT_LT(std::max(a.first, b.first), std::min(a.last, b.last)) << fleet_[i].queue << " and "
                                                                               << fleet_[j].queue;
        }
}

// A silent serial printer is waited for on its own port: every other
// printer has been read before the run stops asking it.
TEST_F(CliInventory, ASilentSerialPrinterCostsOnlyItsOwnBudget)
{
    for (const auto &p : sims())
        ASSERT_TRUE(p->log_clear());
    ASSERT_TRUE(sims()[9]->fault("silent"));
    const CliResult r = run_cli("get poweroff" + all_queues() + " --json");
    EXPECT_EQ(r.exit_code, 4u) << r.err;
    const json printers = report_of(r)["printers"];
    ASSERT_EQ(printers.size(), fleet_.size()) << r.out;
    const std::vector<WireChunk> silent = sims()[9]->log();
    ASSERT_FALSE(silent.empty());
    const long gave_up = span_of(silent).last;
    for (size_t i = 0; i < fleet_.size(); ++i) {
        if (i == 9)
            continue;
        SCOPED_TRACE(fleet_[i].queue);
        EXPECT_EQ(printers[i]["exit_code"], 0);
        const std::vector<WireChunk> log = sims()[i]->log();
        ASSERT_FALSE(log.empty());
        EXPECT_LT(span_of(log).last, gave_up);
    }
}

// A COM queue on "FILE:" while another run changes its printer is still
// the device of its port's alias: a run over both waits for the queue and
// then takes the alias in its turn, rather than finding the device held.
TEST_F(CliInventory, AComQueueOnFileForAnotherRunTakesTurnsWithItsPortsAlias)
{
    const char alias[] = "Inventory TGCOM7";
    const std::string queue = fleet_[8].queue;
    struct Undo {
        const char *alias;
        ~Undo() { e2e::delete_queue(alias); }
    } undo{alias};
    ASSERT_TRUE(e2e::add_driver_queue(alias, "TGCOM7:"));
    ASSERT_TRUE(sims()[8]->log_clear());
    CliResult first;
    std::thread changing([&] { first = run_cli("set " + ::quoted(queue) + " autosleep_off=1 --quiet"); });
    for (int i = 0; i < 100 && sim_count(sims()[8]->log(), page_e2e::COMMIT) == 0; ++i)
        Sleep(50);
    const CliResult r = run_cli("get poweroff " + ::quoted(queue) + " " + ::quoted(alias) + " --wait 30 --json");
    changing.join();
    EXPECT_EQ(first.exit_code, 0u) << first.err;
    EXPECT_EQ(r.exit_code, 0u) << r.out;
    const json printers = report_of(r)["printers"];
    ASSERT_EQ(printers.size(), 2u) << r.out;
    for (const json &p : printers)
        EXPECT_EQ(p["exit_code"], 0) << p.dump();
    EXPECT_EQ(page_e2e::queue_port(queue.c_str()), "COM7:");
    // Neither queue of the waiting run spoke before the change had ended.
    const std::vector<WireChunk> log = sims()[8]->log();
    EXPECT_EQ(sim_count(log, page_e2e::STATUS), 3);
    EXPECT_GT(sim_time_of(log, page_e2e::STATUS, 1),
              sim_time_of(log, page_e2e::COMMIT) + page_e2e::COMMIT_WAIT - page_e2e::EARLY);
}
