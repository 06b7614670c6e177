#include "sysfs_tree.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

SysfsTree::SysfsTree()
{
    char pattern[] = "/tmp/vx318-sysfs-XXXXXX";
    if (mkdtemp(pattern)) root_ = pattern;
}

SysfsTree::~SysfsTree()
{
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
}

void SysfsTree::add_without_id(const std::string &name)
{
    std::filesystem::create_directories(root_ + "/class/usbmisc/" + name + "/device");
}

void SysfsTree::add(const std::string &name, const std::string &device_id)
{
    add_without_id(name);
    std::ofstream(root_ + "/class/usbmisc/" + name + "/device/ieee1284_id", std::ios::binary) << device_id;
}
