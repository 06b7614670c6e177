// A CUPS server of the test's own: cupsd from Debian's cups-daemon with a
// configuration folder of its own under a fresh temporary folder, listening
// on a free loopback port, reached by this process and every program it
// starts through CUPS_SERVER. It never touches the machine's CUPS, and it
// ends with its holder, or with the test program should that die first.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// What the server lets everyone do, without a password.
enum CupsdPolicy {
    CUPSD_ALLOWS_ALL,
    CUPSD_REFUSES_STOPS,    // every request but stopping and starting a queue
    CUPSD_REFUSES_LISTING,  // every request but listing the queues
};

class PrivateCupsd {
public:
    // Started, and the one this process and its programs reach.
    explicit PrivateCupsd(CupsdPolicy policy = CUPSD_ALLOWS_ALL);
    ~PrivateCupsd();  // stops the server and removes its folder
    void use() const;  // the one reached again
    PrivateCupsd(const PrivateCupsd &) = delete;
    PrivateCupsd &operator=(const PrivateCupsd &) = delete;

    // Whether it started and answers; why not, in the test's log, when not.
    bool running() const { return pid_ > 0; }
    // "127.0.0.1:PORT"
    const std::string &server() const { return server_; }
    // A folder of the test's own inside the server's, for journals and the like.
    std::string scratch(const std::string &name) const;

    // A queue on uri, with the make and model of the VX-318's test driver
    // (a PPD of ours) or none (a raw queue); enabled.
    bool add_queue(const std::string &name, const std::string &uri, bool vx318);
    bool remove_queue(const std::string &name);
    // "stopped", "idle" or "processing" (lpstat's words), "" when unknown.
    std::string queue_state(const std::string &name);
    bool stop_queue(const std::string &name);
    // The server hung (SIGSTOP): it takes connections and answers nothing
    // until it goes on (SIGCONT).
    bool hang(bool hung);

private:
    std::string dir_;
    std::string server_;
    pid_t pid_ = -1;
};

// The console keeps its journal of stopped queues under /var/lib: a test
// that lets it stop queues first gives this process (and every program it
// starts from then on) a mount namespace of its own with folder bound
// over /var/lib, so that the machine keeps nothing of it. Needs root.
bool bind_private_var_lib(const std::string &folder);
