#include "cli_native.h"

#include <stdlib.h>

#include <climits>
#include <fstream>

#include "tests/cups/program_run.h"

namespace {

NativeRun run_line(const std::vector<std::string> &line)
{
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

}  // namespace

NativeRun run_native_cli(const std::vector<std::string> &args)
{
    std::vector<std::string> line = {VX318_CLI};
    line.insert(line.end(), args.begin(), args.end());
    return run_line(line);
}

NativeRun run_native_cli_as_nobody(const std::vector<std::string> &args)
{
    std::vector<std::string> line = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", VX318_CLI};
    line.insert(line.end(), args.begin(), args.end());
    return run_line(line);
}

NativeRun run_native_cli_fed(const std::vector<std::string> &args, const std::string &input)
{
    const std::string file = std::string(getenv("VX318_WORK")) + "/standard-input";
    std::ofstream(file, std::ios::binary) << input;
    // cat makes it a pipe, which has no size to look at first.
    std::vector<std::string> line = {"sh", "-c", "f=$1; shift; cat \"$f\" | \"$@\"", "sh", file, VX318_CLI};
    line.insert(line.end(), args.begin(), args.end());
    return run_line(line);
}

NativeRun run_native_cli_ended(const std::vector<std::string> &args, int seconds)
{
    // timeout(1) gives the program's own exit status with --preserve-status.
    std::vector<std::string> line = {"timeout", "--preserve-status", "-s", "TERM", std::to_string(seconds), VX318_CLI};
    line.insert(line.end(), args.begin(), args.end());
    return run_line(line);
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
