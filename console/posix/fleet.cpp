#include "console/posix/fleet.h"

#include "console/posix/cups_words.h"
#include "console/report.h"
#include "console/text.h"
#include "posix/cups_queues.h"
#include "posix/usb_printers.h"

namespace {

const char *kind_name(DeviceKind kind)
{
    return kind == DEVICE_USB_CLASS ? "usb" : "serial";
}

std::string unresolved_reason(UriVerdict verdict)
{
    switch (verdict) {
    case URI_OTHER_SCHEME:
        return "its device URI is neither serial: nor usb:";
    case URI_NO_DEVICE:
        return "no USB printer-class device has the make, model and serial number of its device URI";
    case URI_MANY_DEVICES:
        return "two USB printer-class devices have the make, model and serial number of its device URI";
    case URI_BAD:
        return "its device URI cannot be read whole";
    case URI_DEVICE:
        break;
    }
    return "";
}

FleetEntry queue_entry(const CupsQueue &queue)
{
    FleetEntry e = {queue.name, queue.device_uri, nullptr, ""};
    if (!queue.whole) {
        e.reason = "its name or device URI cannot be kept whole";
        return e;
    }
    DeviceKind kind = DEVICE_SERIAL;
    std::string path;
    const UriVerdict verdict = device_of_uri(queue.device_uri, SYSFS_ROOT, &kind, &path);
    e.reason = unresolved_reason(verdict);
    if (verdict == URI_DEVICE) {
        e.port = path;
        e.kind = kind_name(kind);
    }
    return e;
}

}  // namespace

bool fleet_entries(std::vector<FleetEntry> *entries, std::string *error)
{
    std::vector<CupsQueue> queues;
    CupsError problem;
    if (!cups_queues(&queues, &problem)) {
        if (problem.problem != CUPS_UNREACHABLE) {
            *error = "the CUPS queues cannot be listed: " + cups_error_words(problem);
            return false;
        }
        report_progress("no CUPS server answers: only printer-class devices are listed");
        queues.clear();
    }
    std::vector<CupsQueue> vx318_queues;
    for (const CupsQueue &q : queues) {
        if (is_vx318_queue(q)) {
            entries->push_back(queue_entry(q));
            vx318_queues.push_back(q);
        }
    }
    // A VX-318 that only a queue of another make and model uses (a raw
    // one, say) is listed by its path: else --all would pass it over
    // without a word.
    for (const UsbPrinterDevice &d : usb_printer_devices(SYSFS_ROOT)) {
        if (is_vx318_device(d.device_id) && queues_on_device(vx318_queues, d.path, SYSFS_ROOT).empty())
            entries->push_back({d.path, d.path, "usb", ""});
    }
    return true;
}

void report_left_out(const std::vector<FleetEntry> &entries)
{
    nlohmann::json skipped = nlohmann::json::array();
    for (const FleetEntry &e : entries) {
        if (e.reason.empty())
            continue;
        report_complaint("left out \"" + without_controls(e.name) + "\": " + e.reason);
        skipped.push_back({{"queue", e.name}, {"port", e.port}, {"reason", e.reason}});
    }
    report_field("skipped", skipped);
}
