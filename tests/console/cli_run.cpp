#include "tests/console/cli_run.h"

#include <windows.h>

#include <thread>

#include "tests/guidriver/guidriver.h"

namespace {

// Reads a pipe to its end; on a thread of its own, so that neither pipe can
// fill up and stall the program.
void drain(HANDLE pipe, std::string *into)
{
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
        into->append(buffer, got);
}

struct Pipe {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    ~Pipe()
    {
        if (read)
            CloseHandle(read);
        if (write)
            CloseHandle(write);
    }
};

bool make_pipe(Pipe *p, bool child_reads)
{
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    if (!CreatePipe(&p->read, &p->write, &sa, 0))
        return false;
    // Only the child's end is inherited.
    SetHandleInformation(child_reads ? p->write : p->read, HANDLE_FLAG_INHERIT, 0);
    return true;
}

}  // namespace

CliResult run_cli(const std::string &args, const std::string &input)
{
    return run_cli_at(guidriver::bin_dir() + "\\vx318cli.exe", args, input);
}

CliResult run_cli_at(const std::string &exe, const std::string &args, const std::string &input)
{
    CliResult result;
    Pipe in, out, err;
    if (!make_pipe(&in, true) || !make_pipe(&out, false) || !make_pipe(&err, false))
        return result;
    std::string line = "\"" + exe + "\" " + args;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = in.read;
    si.hStdOutput = out.write;
    si.hStdError = err.write;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &si, &pi))
        return result;
    CloseHandle(in.read);
    in.read = nullptr;
    CloseHandle(out.write);
    out.write = nullptr;
    CloseHandle(err.write);
    err.write = nullptr;

    std::thread out_reader(drain, out.read, &result.out);
    std::thread err_reader(drain, err.read, &result.err);
    DWORD written = 0;
    if (!input.empty())
        WriteFile(in.write, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
    CloseHandle(in.write);
    in.write = nullptr;

    const bool ended = WaitForSingleObject(pi.hProcess, 120000) == WAIT_OBJECT_0;
    if (!ended)
        TerminateProcess(pi.hProcess, 99);
    out_reader.join();
    err_reader.join();
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    result.ran = ended;
    result.exit_code = code;
    // The console's line ends, as a script on Windows reads them.
    for (std::string *text : {&result.out, &result.err}) {
        std::string plain;
        for (char c : *text)
            if (c != '\r')
                plain += c;
        *text = plain;
    }
    return result;
}
