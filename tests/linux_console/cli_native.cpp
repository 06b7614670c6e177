#include "cli_native.h"

#include <stdlib.h>

#include <climits>
#include <set>

#include "tests/cups/program_run.h"

NativeRun run_native_cli(const std::vector<std::string> &args)
{
    std::vector<std::string> line = {VX318_CLI};
    line.insert(line.end(), args.begin(), args.end());
    RunningProgram program(line);
    NativeRun r;
    r.exit_code = program.wait();
    r.out = program.output();
    r.err = program.errors();
    r.report = nlohmann::json::parse(r.out, nullptr, false);
    if (r.report.is_discarded())
        r.report = nullptr;
    return r;
}

std::string sim_serial_device(void)
{
    const char *link = getenv("VX318SIM_SERIAL");
    char path[PATH_MAX];
    return link && realpath(link, path) ? path : "";
}

std::string sim_usb_device(void)
{
    const char *link = getenv("VX318SIM_USB_PTY");
    return link ? std::string("usb:") + link : "";
}

void without_cups(void)
{
    setenv("CUPS_SERVER", "127.0.0.1:1", 1);
}

std::vector<std::string> report_keys(const nlohmann::json &report)
{
    std::set<std::string> keys;
    if (!report.is_object())
        return {};
    for (auto it = report.begin(); it != report.end(); ++it)
        keys.insert(it.key());
    if (report.contains("printers") && report["printers"].is_array()) {
        for (const auto &p : report["printers"])
            for (auto it = p.begin(); it != p.end(); ++it)
                keys.insert("printers[]." + it.key());
    }
    return std::vector<std::string>(keys.begin(), keys.end());
}
