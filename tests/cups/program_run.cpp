#include "program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

extern char **environ;

namespace {

std::string temporary_file(const char *what)
{
    std::string pattern = std::string("/tmp/vx318-") + what + "-XXXXXX";
    int fd = mkstemp(&pattern[0]);
    if (fd < 0) return "/dev/null";
    close(fd);
    return pattern;
}

std::string text_of(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

RunningProgram::RunningProgram(const std::vector<std::string> &args)
    : out_path_(temporary_file("out")), err_path_(temporary_file("err"))
{
    std::vector<char *> argv;
    for (const std::string &arg : args) argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_path_.c_str(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err_path_.c_str(), O_WRONLY | O_TRUNC, 0);
    pid_t pid;
    if (!args.empty() && posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
}

RunningProgram::~RunningProgram()
{
    if (running()) kill_now();
    wait();
    unlink(out_path_.c_str());
    unlink(err_path_.c_str());
}

bool RunningProgram::running()
{
    if (pid_ <= 0) return false;
    int status;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    pid_ = -1;
    return false;
}

int RunningProgram::wait()
{
    if (pid_ > 0) {
        int status;
        if (waitpid(pid_, &status, 0) == pid_) status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        pid_ = -1;
    }
    return status_;
}

void RunningProgram::kill_now()
{
    if (pid_ > 0) kill(pid_, SIGKILL);
}

std::string RunningProgram::output() const
{
    return text_of(out_path_);
}

std::string RunningProgram::errors() const
{
    return text_of(err_path_);
}

int run_program(const std::vector<std::string> &args, std::string *output)
{
    RunningProgram program(args);
    int status = program.wait();
    if (output) *output = program.output() + program.errors();
    return status;
}
