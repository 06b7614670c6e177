#include "console/selection.h"

#include "console/device.h"
#include "console/fleet_jobs.h"
#include "console/report.h"
#include "console/session.h"
#include "console/text.h"

namespace {

// What a queue's printer says it is.
struct Identity {
    int code = EXIT_DONE;
    std::string error;
    std::string address;  // upper case, as the printer shows it
    std::string name;     // UTF-8
};

Identity identity_of(const std::string &queue, const Options &options)
{
    Identity id;
    QueueSession session(queue, options);
    if (session.code() != EXIT_DONE) {
        id.code = session.code();
        id.error = session.error();
        return id;
    }
    bool wanted[SETTING_COUNT] = {};
    wanted[SETTING_ADDRESS] = true;
    wanted[SETTING_DEVNAME] = true;
    Reading readings[SETTING_COUNT];
    read_settings(wanted, readings);
    id.code = readings_failure(wanted, readings, &id.error);
    if (id.code == EXIT_DONE) {
        id.address = readings[SETTING_ADDRESS].value.text;
        id.name = utf8_of_ansi(readings[SETTING_DEVNAME].value.text);
    }
    return id;
}

std::string in_quotes(const std::string &text)
{
    return "\"" + without_controls(text) + "\"";
}

// What every printer was found to hold, for a selector's error.
std::string found_text(const std::vector<std::string> &queues, const std::vector<Identity> &ids)
{
    std::string text;
    for (std::size_t i = 0; i < queues.size(); ++i) {
        text += text.empty() ? "" : "; ";
        text += in_quotes(queues[i]) + " ";
        text += ids[i].code == EXIT_DONE ? ids[i].address + " named " + in_quotes(ids[i].name)
                                         : "unreadable (" + ids[i].error + ")";
    }
    return text.empty() ? "no printer" : text;
}

struct Selector {
    std::string shown;  // as the error names it
    bool by_address;
    std::string wanted;
};

bool holds(const Identity &id, const Selector &s)
{
    return id.code == EXIT_DONE && (s.by_address ? id.address == s.wanted : id.name == s.wanted);
}

// The first printer that did not answer or was busy, or ids.size(). A
// queue or device that is wrong for the program holds nothing it serves.
std::size_t first_unasked(const std::vector<Identity> &ids)
{
    std::size_t i = 0;
    while (i < ids.size() && ids[i].code < EXIT_PRINTER)
        ++i;
    return i;
}

}  // namespace

bool printers_of(const Options &options, const std::vector<std::string> &named, std::vector<std::string> *queues)
{
    std::vector<std::string> listed;
    if (!queues_of(options, named, &listed))
        return false;
    if (!selects_printers(options)) {
        *queues = listed;
        return true;
    }
    std::vector<Selector> selectors;
    for (const std::string &address : options.addresses)
        selectors.push_back({"--address " + address, true, address});
    if (options.name_given)
        selectors.push_back({"--name " + in_quotes(options.name), false, options.name});
    std::vector<Identity> ids(listed.size());
    for_each_printer(options, listed, [&](std::size_t i) { ids[i] = identity_of(listed[i], options); });
    std::vector<bool> chosen(listed.size(), false);
    for (const Selector &s : selectors) {
        std::vector<std::size_t> matches;
        for (std::size_t i = 0; i < listed.size(); ++i) {
            if (holds(ids[i], s))
                matches.push_back(i);
        }
        // A printer that could not be asked may hold what is wanted: then
        // no match is its failure, and so is one match of a device name,
        // which, unlike an address, is often given to two printers.
        const std::size_t unasked = first_unasked(ids);
        const bool unsure = unasked < ids.size();
        if (matches.size() == 1 && (s.by_address || !unsure)) {
            chosen[matches[0]] = true;
            continue;
        }
        if (matches.size() < 2 && unsure) {
            report_failure(ids[unasked].code, s.shown + ": " + in_quotes(listed[unasked])
                                                  + " could not be asked and may hold it: none is taken; found: "
                                                  + found_text(listed, ids));
        } else if (matches.empty()) {
            report_failure(EXIT_QUEUE, s.shown + ": no printer holds it; found: " + found_text(listed, ids));
        } else {
            std::string which;
            for (const std::size_t i : matches)
                which += (which.empty() ? "" : ", ") + in_quotes(listed[i]);
            report_failure(EXIT_USAGE, s.shown + ": " + std::to_string(matches.size()) + " printers hold it ("
                                           + which + "): none is taken");
        }
        return false;
    }
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (chosen[i])
            queues->push_back(listed[i]);
    }
    return true;
}

bool one_printer_of(const Options &options, const std::string &what, std::string *queue)
{
    std::vector<std::string> queues;
    const std::vector<std::string> named
        = options.all ? std::vector<std::string>() : std::vector<std::string>{options.words[1]};
    if (!printers_of(options, named, &queues))
        return false;
    if (queues.size() != 1) {
        report_usage(what + ": choose one");
        return false;
    }
    *queue = queues[0];
    return true;
}
