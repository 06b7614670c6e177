#include "tests/console/cli_run.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>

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

nlohmann::json report_of(const CliResult &r)
{
    const nlohmann::json report = nlohmann::json::parse(r.out, nullptr, false);
    EXPECT_TRUE(report.is_object()) << r.out;
    if (!report.is_object())
        return nlohmann::json::object();
    EXPECT_EQ(report["exit_code"], r.exit_code) << r.out;
    return report;
}

nlohmann::json first_printer(const CliResult &r)
{
    const nlohmann::json report = report_of(r);
    if (!report.contains("printers") || report["printers"].empty())
        return nlohmann::json::object();
    return report["printers"][0];
}

std::string quoted(const std::string &queue)
{
    return "\"" + queue + "\"";
}

void store_known_values()
{
    ASSERT_TRUE(sim_reset());
    ASSERT_TRUE(sim_set("poweroff", 42));
    ASSERT_TRUE(sim_set("cmdsys", 3));
    ASSERT_TRUE(sim_set("autosleep", 17));
    ASSERT_TRUE(sim_set("autosleep_off", 18));
    ASSERT_TRUE(sim_set("powersave", 1));
    ASSERT_TRUE(sim_set("devicefind", 0));
    ASSERT_TRUE(sim_set("devname", "Desk 7"));
    ASSERT_TRUE(sim_set("pinstate", 0));
    ASSERT_TRUE(sim_log_clear());
}

int set_commands_sent(const std::vector<WireChunk> &log)
{
    static const char *const SET_COMMANDS[] = {"550B030B", "550B030D", "550D06", "550D07",
                                               "550D08",   "550D00",   "550D01", "550D09"};
    int count = 0;
    for (const char *set : SET_COMMANDS)
        count += sim_count(log, set);
    return count;
}

std::string scratch_dir(const char *name)
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string dir = std::string(temp) + name;
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir;
}

std::string file_text(const std::string &path)
{
    std::string text;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    CloseHandle(file);
    return text;
}

bool write_text_file(const std::string &path, const std::string &text)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)
                    && written == text.size();
    CloseHandle(file);
    return ok;
}

std::vector<std::string> files_in(const std::string &dir)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((dir + "\\*.json").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(found.cFileName);
    while (FindNextFileA(find, &found));
    FindClose(find);
    return names;
}

std::string computer_name()
{
    char name[MAX_COMPUTERNAME_LENGTH + 1] = "";
    DWORD size = sizeof name;
    GetComputerNameA(name, &size);
    return name;
}
