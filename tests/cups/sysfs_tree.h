// A sysfs tree of the test's own in a fresh temporary folder, removed with
// its holder: the printer-class devices under class/usbmisc, each with the
// IEEE 1284 device ID the kernel would show.
#pragma once

#include <string>

class SysfsTree {
public:
    SysfsTree();
    ~SysfsTree();
    SysfsTree(const SysfsTree &) = delete;
    SysfsTree &operator=(const SysfsTree &) = delete;

    const std::string &root() const { return root_; }
    void add(const std::string &name, const std::string &device_id);
    void add_without_id(const std::string &name);

private:
    std::string root_;
};
