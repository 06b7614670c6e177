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
    // The read fails once the last write handle is closed, which is how the loop learns that the
    // program has ended.
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
        into->append(buffer, got);
}

// Closes whatever ends it still holds. Code that closes an end or takes it over must leave null
// behind, or the handle would be closed twice.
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
    // Both ends start out inheritable. If the child also inherited the write end of its own input,
    // it would hold that pipe open and wait for an end that never comes.
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    if (!CreatePipe(&p->read, &p->write, &sa, 0))
        return false;
    // Only the child's end is inherited.
    SetHandleInformation(child_reads ? p->write : p->read, HANDLE_FLAG_INHERIT, 0);
    return true;
}

// UTF-8 to UTF-16, where the three bytes of a surrogate (ED A0 80 to
// ED BF BF) give that surrogate alone: a test can give a word that is not
// valid UTF-16, as a Windows command line may hold.
std::wstring wide_of(const std::string &utf8)
{
    std::wstring wide;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        unsigned long code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        if (code >= 0x10000) {
            wide += static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
            wide += static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            wide += static_cast<wchar_t>(code);
        }
        i += length;
    }
    return wide;
}

}  // namespace

CliResult run_cli(const std::string &args, const std::string &input)
{
    return run_cli_at(guidriver::bin_dir() + "\\vx318cli.exe", args, input);
}

CliResult run_cli_at(const std::string &exe, const std::string &args, const std::string &input)
{
    CliProcess run;
    // A program that could not be started shows as ran == false, with exit code 0 and no text.
    if (!run.start(exe, args, input))
        return CliResult();
    return run.finish();
}

bool CliProcess::start(const std::string &exe, const std::string &args, const std::string &input,
                       HANDLE input_handle, HANDLE error_handle, DWORD flags)
{
    Pipe in, out, err;
    if ((!input_handle && !make_pipe(&in, true)) || !make_pipe(&out, false)
        || (!error_handle && !make_pipe(&err, false)))
        return false;
    // The command line is UTF-8 here and reaches the program in UTF-16, as
    // a script's does.
    std::wstring line = wide_of("\"" + exe + "\" " + args);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = input_handle ? input_handle : in.read;
    si.hStdOutput = out.write;
    si.hStdError = error_handle ? error_handle : err.write;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(wide_of(exe).c_str(), &line[0], nullptr, nullptr, TRUE, flags, nullptr, nullptr, &si, &pi))
        return false;
    CloseHandle(pi.hThread);
    process_ = pi.hProcess;
    pid_ = pi.dwProcessId;
    // The child's ends are closed here, so that each pipe ends with it.
    std::swap(out_, out.read);
    out_reader_ = std::thread(drain, out_, &out_text_);
    if (!error_handle) {
        std::swap(err_, err.read);
        err_reader_ = std::thread(drain, err_, &err_text_);
    }
    if (!input_handle) {
        CloseHandle(in.read);
        in.read = nullptr;
        DWORD written = 0;
        if (!input.empty())
            WriteFile(in.write, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
    }
    return true;
}

bool CliProcess::ends_within(DWORD timeout_ms) const
{
    return process_ && WaitForSingleObject(process_, timeout_ms) == WAIT_OBJECT_0;
}

CliResult CliProcess::finish(DWORD timeout_ms)
{
    CliResult result;
    if (!process_)
        return result;
    const bool ended = WaitForSingleObject(process_, timeout_ms) == WAIT_OBJECT_0;
    if (!ended)
        TerminateProcess(process_, 99);
    WaitForSingleObject(process_, INFINITE);
    if (out_reader_.joinable())
        out_reader_.join();
    if (err_reader_.joinable())
        err_reader_.join();
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    CloseHandle(process_);
    process_ = nullptr;
    result.ran = ended;
    result.exit_code = code;
    result.raw_out = out_text_;
    // The console's line ends, as a script on Windows reads them.
    for (const std::string *text : {&out_text_, &err_text_}) {
        std::string plain;
        for (char c : *text)
            if (c != '\r')
                plain += c;
        (text == &out_text_ ? result.out : result.err) = plain;
    }
    return result;
}

CliProcess::~CliProcess()
{
    // A program still running at this point is ended at once, and the readers are joined before
    // their pipes are closed.
    finish(0);
    if (out_)
        CloseHandle(out_);
    if (err_)
        CloseHandle(err_);
}

nlohmann::json report_of(const CliResult &r)
{
    // With false as the last argument, bad JSON gives a discarded value instead of an exception,
    // and the object check below reports it.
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

// A failed ASSERT leaves this function but not the calling test. The log is cleared last, so that
// it starts with the test's own traffic.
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
    // Counts by prefix, whatever value follows: 550D0701 counts under 550D07.
    for (const char *set : SET_COMMANDS)
        count += sim_count(log, set);
    return count;
}

std::string scratch_dir(const char *name)
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string dir = std::string(temp) + name;
    // Fails if the folder already exists, which is ignored: the folder is then used again with its
    // files.
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir;
}

// A file that cannot be opened gives the same empty string as an empty file.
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
    // A short write counts as a failure too.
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
