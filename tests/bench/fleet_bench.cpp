// The fleet's figure, its frame: eighteen simulated printers, twelve on USB
// ports and six on serial ports, one of them silent and one late, each
// read alone by the console program as a fleet tool reads it, then all of
// them in one run. Printed after the bench's table: every printer's time
// alone, the slowest of them, and the run over the whole fleet against it.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/e2e_support.h"
#include "tests/console/cli_run.h"
#include "tests/simctl/simctl.h"

namespace {

struct FleetPrinter {
    std::string queue;
    std::string port;        // the queue's: USB001, or COM7 for "COM7:"
    bool usb;
    const char *fault;       // switched on for the run, or null
};

// The late printer's status replies come this late, within the shortest
// budget of a status request (500 ms); the silent one answers nothing.
const char LATE[] = "delay 300";
const char SILENT[] = "silent";

const int USB_PRINTERS = 12;
const int LATE_USB = 5;
// Serial ports of their own, beside COM5, COM6 and COM12 of the first printer.
const int SERIAL_PORTS[] = {7, 8, 9, 10, 11, 13};
const int SILENT_SERIAL = 9;

std::string two_digits(int n)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

std::vector<FleetPrinter> fleet()
{
    std::vector<FleetPrinter> printers;
    for (int n = 1; n <= USB_PRINTERS; ++n)
        printers.push_back({"Fleet USB " + two_digits(n), "USB0" + two_digits(n), true, n == LATE_USB ? LATE : nullptr});
    for (int n : SERIAL_PORTS)
        printers.push_back({"Fleet COM " + two_digits(n), "COM" + std::to_string(n), false,
                            n == SILENT_SERIAL ? SILENT : nullptr});
    return printers;
}

// The simulated printer of P: the first one, which the harness started,
// on USB001; another made on its USB port name or on its own serial line,
// linked as Wine's COMn.
std::unique_ptr<SimPrinter> printer_for(const FleetPrinter &p, const std::string &prefix)
{
    if (p.port == "USB001")
        return std::unique_ptr<SimPrinter>(new SimPrinter());
    if (p.usb)
        return std::unique_ptr<SimPrinter>(new SimPrinter(p.port));
    std::string device = p.port;
    std::transform(device.begin(), device.end(), device.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return std::unique_ptr<SimPrinter>(new SimPrinter(p.port, {prefix + "/dosdevices/" + device}));
}

double ms_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

TEST(FleetBench, EachPrinterAlone)
{
    const char *prefix = std::getenv("WINEPREFIX");
    ASSERT_NE(prefix, nullptr) << "the shard names no Wine prefix";
    const std::vector<FleetPrinter> printers = fleet();
    std::vector<std::unique_ptr<SimPrinter>> sims;
    for (size_t i = 0; i < printers.size(); ++i) {
        const FleetPrinter &p = printers[i];
        sims.push_back(printer_for(p, prefix));
        SimPrinter &sim = *sims.back();
        ASSERT_TRUE(sim.reset()) << p.queue;
        ASSERT_TRUE(sim.set("devname", p.queue)) << p.queue;
        ASSERT_TRUE(sim.set("address", "0A0B0C0D0E" + two_digits(static_cast<int>(i)))) << p.queue;
        if (p.fault) {
            ASSERT_TRUE(sim.fault(p.fault)) << p.queue;
        }
        ASSERT_TRUE(e2e::add_driver_queue(p.queue.c_str(), (p.usb ? p.port : p.port + ":").c_str())) << p.queue;
    }

    std::string rows, slowest;
    double slowest_ms = 0;
    for (const FleetPrinter &p : printers) {
        const auto start = std::chrono::steady_clock::now();
        const CliResult r = run_cli("get " + quoted(p.queue) + " --json --quiet");
        const double took = ms_since(start);
        // A figure, not a verdict; but a printer that answers must have been read.
        EXPECT_EQ(r.exit_code, p.fault == SILENT ? 4u : 0u) << p.queue << ": " << r.out;
        char row[160];
        std::snprintf(row, sizeof row, "| %s | %s | %s | %.0f | %lu |\n", p.queue.c_str(), p.port.c_str(),
                      p.fault ? p.fault : "", took, r.exit_code);
        rows += row;
        if (took > slowest_ms) {
            slowest_ms = took;
            slowest = p.queue;
        }
    }
    // The whole fleet in one run, as a fleet tool runs it.
    std::string every;
    for (const FleetPrinter &p : printers)
        every += " " + quoted(p.queue);
    const auto start = std::chrono::steady_clock::now();
    const CliResult all = run_cli("get" + every + " --json --quiet");
    const double fleet_ms = ms_since(start);
    EXPECT_EQ(all.exit_code, 4u) << all.out;
    std::printf("\nFLEET FIGURES\n| printer | port | fault | read alone (ms) | exit code |\n|---|---|---|--:|--:|\n%s"
                "\nSlowest printer alone: %.0f ms (%s).\nAll %zu printers in one run: %.0f ms, %.2f times the slowest"
                " (goal: at most 1.2).\nEND FLEET FIGURES\n",
                rows.c_str(), slowest_ms, slowest.c_str(), printers.size(), fleet_ms,
                slowest_ms > 0 ? fleet_ms / slowest_ms : 0.0);
    std::fflush(stdout);
}

} // namespace
