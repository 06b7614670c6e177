// Programs a test starts (the console, CUPS's own commands, the simulated
// printer), found on PATH or by their path, with this process's
// environment; their standard output and error kept in files of their own
// so that a test may watch something else while one runs.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class RunningProgram {
public:
    explicit RunningProgram(const std::vector<std::string> &args);
    ~RunningProgram();  // kills it when it still runs
    RunningProgram(const RunningProgram &) = delete;
    RunningProgram &operator=(const RunningProgram &) = delete;

    bool started() const { return pid_ > 0; }
    bool running();
    // Its exit status once it has ended, -1 when it was killed or never ran.
    int wait();
    void kill_now();  // SIGKILL, as a run killed mid-change
    std::string output() const;  // standard output
    std::string errors() const;  // standard error

private:
    pid_t pid_ = -1;
    int status_ = -1;
    std::string out_path_;
    std::string err_path_;
};

// Runs a program to its end; its exit status (-1 when it could not run or
// was killed), and its standard output and error together in *output.
int run_program(const std::vector<std::string> &args, std::string *output = nullptr);
