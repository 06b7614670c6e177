#include "posix/cups_queues.h"

#include <cups/cups.h>
#include <strings.h>

#include <cstring>

#include "posix/same_device.h"
#include "posix/usb_printers.h"
#include "posix/whole_text.h"

namespace {

const char DRIVER_NAME[] = "Quillon VX-318";

struct UriParts {
    std::string scheme;
    std::string host;
    std::string path;   // the resource before its query, decoded
    std::string query;  // after the ?, decoded
};

bool split_uri(const std::string &uri, UriParts *parts)
{
    char scheme[32], user[256], host[256], resource[1024];
    int port = 0;
    if (httpSeparateURI(HTTP_URI_CODING_ALL, uri.c_str(), scheme, sizeof scheme, user, sizeof user, host,
                        sizeof host, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK)
        return false;
    std::string whole = resource;
    std::string::size_type mark = whole.find('?');
    *parts = UriParts{scheme, host, whole.substr(0, mark), mark == std::string::npos ? "" : whole.substr(mark + 1)};
    return is_whole_text(parts->path) && is_whole_text(parts->host) && is_whole_text(parts->query);
}

// The value of one name=value of a query, "" when it has none.
std::string query_value(const std::string &query, const std::string &name)
{
    std::string::size_type start = 0;
    while (start <= query.size()) {
        std::string::size_type end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        std::string pair = query.substr(start, end - start);
        if (pair.compare(0, name.size() + 1, name + "=") == 0) return pair.substr(name.size() + 1);
        start = end + 1;
    }
    return "";
}

bool same_words(const std::string &a, const std::string &b)
{
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

UriVerdict usb_device_of(const UriParts &parts, const std::string &sysfs_root, std::string *path)
{
    std::string model = parts.path.empty() ? "" : parts.path.substr(1);
    std::string serial = query_value(parts.query, "serial");
    if (parts.host.empty() || model.empty()) return URI_BAD;
    int found = 0;
    for (const UsbPrinterDevice &device : usb_printer_devices(sysfs_root)) {
        UsbIdentity identity = usb_identity(device.device_id);
        if (same_words(identity.make, parts.host) && same_words(identity.model, model) &&
            (serial.empty() || identity.serial == serial)) {
            *path = device.path;
            ++found;
        }
    }
    if (found > 1) path->clear();
    return found == 0 ? URI_NO_DEVICE : found == 1 ? URI_DEVICE : URI_MANY_DEVICES;
}

}  // namespace

bool is_vx318_queue(const CupsQueue &queue)
{
    const std::string &name = queue.make_and_model;
    std::size_t length = std::strlen(DRIVER_NAME);
    return name.compare(0, length, DRIVER_NAME) == 0 &&
           (name.size() == length || name[length] == ' ' || name[length] == ',');
}

UriVerdict device_of_uri(const std::string &uri, const std::string &sysfs_root, DeviceKind *kind,
                         std::string *path)
{
    UriParts parts;
    if (!is_whole_text(uri) || !split_uri(uri, &parts)) return URI_BAD;
    if (parts.scheme == "serial") {
        if (parts.path.empty() || parts.path[0] != '/' || !parts.host.empty()) return URI_BAD;
        *kind = DEVICE_SERIAL;
        *path = parts.path;
        return URI_DEVICE;
    }
    if (parts.scheme != "usb") return URI_OTHER_SCHEME;
    *kind = DEVICE_USB_CLASS;
    return usb_device_of(parts, sysfs_root, path);
}

std::vector<std::string> queues_on_device(const std::vector<CupsQueue> &queues, const std::string &path,
                                          const std::string &sysfs_root)
{
    std::vector<std::string> names;
    for (const CupsQueue &queue : queues) {
        DeviceKind kind;
        std::string device;
        if (queue.whole && device_of_uri(queue.device_uri, sysfs_root, &kind, &device) == URI_DEVICE &&
            same_device(device, path))
            names.push_back(queue.name);
    }
    return names;
}
