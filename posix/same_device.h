// Whether two paths name one device: the same device file, by whatever link
// either was reached; two paths of which one cannot be looked at now (a
// device unplugged) name one device only when they resolve to the same path.
#ifndef VX318UT_POSIX_SAME_DEVICE_H
#define VX318UT_POSIX_SAME_DEVICE_H

#include <string>

bool same_device(const std::string &a, const std::string &b);

// The path with every link resolved, or as it is when it cannot be.
std::string resolved_path(const std::string &path);

#endif
