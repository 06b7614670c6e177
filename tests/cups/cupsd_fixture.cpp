#include "cupsd_fixture.h"

#include "program_run.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cups/cups.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

namespace {

// How long a fresh cupsd may take to answer on its port.
const auto START_MOST = std::chrono::seconds(20);

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

int free_port()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    int port = -1;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr *>(&address), length) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0) close(fd);
    return port;
}

bool answers(int port)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(port);
    bool ok = fd >= 0 && connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0) close(fd);
    return ok;
}

void write_file(const std::string &path, const std::string &text)
{
    std::ofstream(path) << text;
}

// No password is ever asked: the server is the test's alone, on loopback.
std::string cupsd_conf(int port, CupsdPolicy policy)
{
    const char *operations = policy == CUPSD_REFUSES_STOPS     ? "Pause-Printer Resume-Printer"
                             : policy == CUPSD_REFUSES_LISTING ? "CUPS-Get-Printers"
                                                               : nullptr;
    std::string refused = operations ? std::string("  <Limit ") + operations
                                           + ">\n    AuthType None\n    Require user vx318-nobody\n"
                                             "    Order deny,allow\n  </Limit>\n"
                                     : "";
    return "Listen 127.0.0.1:" + std::to_string(port) +
           "\n"
           "DefaultAuthType None\nWebInterface No\nBrowsing No\nLogLevel warn\n"
           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
           "<Policy default>\n" + refused + "  <Limit All>\n    AuthType None\n    Order deny,allow\n  </Limit>\n</Policy>\n";
}

std::string cups_files_conf(const std::string &dir)
{
    return "ServerRoot " + dir + "\nRequestRoot " + dir + "/spool\nCacheDir " + dir + "/cache\nStateDir " + dir +
           "/state\nTempDir " + dir + "/tmp\nAccessLog " + dir + "/log/access_log\nErrorLog " + dir +
           "/log/error_log\nPageLog " + dir + "/log/page_log\n";
}

pid_t start_cupsd(const std::string &dir)
{
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid != 0) return pid;
    // The server goes with the test program, however that ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    int log = open((dir + "/log/cupsd.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(log, 1);
    dup2(log, 2);
    execlp("cupsd", "cupsd", "-f", "-c", (dir + "/cupsd.conf").c_str(), "-s", (dir + "/cups-files.conf").c_str(),
           static_cast<char *>(nullptr));
    _exit(127);
}

}  // namespace

PrivateCupsd::PrivateCupsd(CupsdPolicy policy)
{
    char pattern[] = "/tmp/vx318-cupsd-XXXXXX";
    if (!mkdtemp(pattern)) return;
    dir_ = pattern;
    for (const char *sub : {"spool", "cache", "state", "tmp", "log", "ppd", "scratch"})
        std::filesystem::create_directories(dir_ + "/" + sub);
    int port = free_port();
    write_file(dir_ + "/cupsd.conf", cupsd_conf(port, policy));
    write_file(dir_ + "/cups-files.conf", cups_files_conf(dir_));
    pid_t pid = start_cupsd(dir_);
    auto until = std::chrono::steady_clock::now() + START_MOST;
    while (pid > 0 && !answers(port) && waitpid(pid, nullptr, WNOHANG) == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (pid <= 0 || !answers(port)) {
        std::cerr << "cupsd did not start; its log is in " << dir_ << "/log\n";
        if (pid > 0) kill(pid, SIGTERM), waitpid(pid, nullptr, 0);
        return;
    }
    pid_ = pid;
    server_ = "127.0.0.1:" + std::to_string(port);
    use();
}

void PrivateCupsd::use() const
{
    setenv("CUPS_SERVER", server_.c_str(), 1);
    cupsSetServer(server_.c_str());
}

PrivateCupsd::~PrivateCupsd()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (!dir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

std::string PrivateCupsd::scratch(const std::string &name) const
{
    std::string path = dir_ + "/scratch/" + name;
    std::filesystem::create_directories(path);
    return path;
}

bool PrivateCupsd::add_queue(const std::string &name, const std::string &uri, bool vx318)
{
    std::string ppd = std::string(VX318_TEST_PPD);
    if (vx318) return run_program({"lpadmin", "-p", name, "-E", "-v", uri, "-P", ppd}) == 0;
    return run_program({"lpadmin", "-p", name, "-E", "-v", uri, "-m", "raw"}) == 0;
}

bool PrivateCupsd::remove_queue(const std::string &name)
{
    return run_program({"lpadmin", "-x", name}) == 0;
}

std::string PrivateCupsd::queue_state(const std::string &name)
{
    std::string text;
    if (run_program({"lpstat", "-p", name}, &text) != 0) return "";
    std::string head = "printer " + name + " ";
    if (text.compare(0, head.size(), head) != 0) return "";
    std::string rest = text.substr(head.size());
    if (rest.compare(0, 8, "disabled") == 0) return "stopped";
    if (rest.compare(0, 7, "is idle") == 0) return "idle";
    if (rest.compare(0, 5, "now p") == 0 || rest.compare(0, 13, "is processing") == 0) return "processing";
    return "";
}

bool PrivateCupsd::stop_queue(const std::string &name)
{
    return run_program({"cupsdisable", name}) == 0;
}

bool PrivateCupsd::hang(bool hung)
{
    return pid_ > 0 && kill(pid_, hung ? SIGSTOP : SIGCONT) == 0;
}

bool bind_private_var_lib(const std::string &folder)
{
    std::filesystem::create_directories(folder);
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount(folder.c_str(), "/var/lib", nullptr, MS_BIND, nullptr) == 0;
}
