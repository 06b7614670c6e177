#include "posix/cups_requests.h"

#include <cups/cups.h>

#include <cstring>
#include <memory>
#include <utility>

#include "posix/whole_text.h"

namespace {

struct IppDeleter {
    void operator()(ipp_t *ipp) const { ippDelete(ipp); }
};
using IppHolder = std::unique_ptr<ipp_t, IppDeleter>;

const char *no_password(const char *, http_t *, const char *, const char *, void *)
{
    return nullptr;
}

// A server that takes the request and then never answers (hung, or
// stopped) must not hold an unattended run for ever.
const int ANSWER_MOST_MS = 10000;

struct HttpCloser {
    void operator()(http_t *http) const { httpClose(http); }
};
using HttpHolder = std::unique_ptr<http_t, HttpCloser>;

// Called once a wait for the server has lasted ANSWER_MOST_MS: 0 ends it.
int give_up(http_t *, void *waited)
{
    *static_cast<bool *>(waited) = true;
    return 0;
}

CupsProblem problem_of(ipp_status_t status)
{
    switch (status) {
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE: return CUPS_UNREACHABLE;
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED: return CUPS_NOT_ALLOWED;
    case IPP_STATUS_ERROR_NOT_FOUND: return CUPS_NO_QUEUE;
    default: return CUPS_REFUSED;
    }
}

// A request about one queue: its printer-uri and the user asking.
IppHolder queue_request(ipp_op_t operation, const std::string &queue)
{
    IppHolder request(ippNewRequest(operation));
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     queue.c_str());
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
}

// The server's answer, or none with *error filled. Each request has a
// connection of its own, so that a wait cut short leaves no half-read
// answer for the next one.
IppHolder answer_of(IppHolder request, const char *resource, const std::string &queue, CupsError *error)
{
    cupsSetPasswordCB2(no_password, nullptr);
    HttpHolder http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                 ANSWER_MOST_MS, nullptr));
    if (!http) {
        *error = CupsError{CUPS_UNREACHABLE, static_cast<int>(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE), queue};
        return nullptr;
    }
    bool waited = false;
    httpSetTimeout(http.get(), ANSWER_MOST_MS / 1000.0, give_up, &waited);
    IppHolder response(cupsDoRequest(http.get(), request.release(), resource));
    ipp_status_t status = cupsLastError();
    if (response && status <= IPP_STATUS_OK_EVENTS_COMPLETE) return response;
    *error = CupsError{waited ? CUPS_SILENT : problem_of(status), static_cast<int>(status), queue};
    return nullptr;
}

bool queue_operation(ipp_op_t operation, const std::string &queue, CupsError *error)
{
    return answer_of(queue_request(operation, queue), "/admin/", queue, error) != nullptr;
}

void take_attribute(CupsQueue *queue, ipp_attribute_t *attribute)
{
    const char *name = ippGetName(attribute);
    const char *text = ippGetString(attribute, 0, nullptr);
    if (std::strcmp(name, "printer-state") == 0)
        queue->stopped = ippGetInteger(attribute, 0) == IPP_PSTATE_STOPPED;
    else if (!text)
        return;
    else if (std::strcmp(name, "printer-name") == 0)
        queue->name = text;
    else if (std::strcmp(name, "device-uri") == 0)
        queue->device_uri = text;
    else if (std::strcmp(name, "printer-make-and-model") == 0)
        queue->make_and_model = text;
}

}  // namespace

bool cups_queues(std::vector<CupsQueue> *queues, CupsError *error)
{
    IppHolder request(ippNewRequest(IPP_OP_CUPS_GET_PRINTERS));
    static const char *const wanted[] = {"printer-name", "device-uri", "printer-make-and-model", "printer-state"};
    ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(sizeof wanted / sizeof wanted[0]), nullptr, wanted);
    queues->clear();
    IppHolder response = answer_of(std::move(request), "/", "", error);
    if (!response) {
        // A server without queues answers that it found none.
        return error->problem == CUPS_NO_QUEUE;
    }
    // Each queue's attributes form a group of their own, ended by a separator.
    bool in_group = false;
    for (ipp_attribute_t *a = ippFirstAttribute(response.get()); a; a = ippNextAttribute(response.get())) {
        if (ippGetGroupTag(a) != IPP_TAG_PRINTER || !ippGetName(a)) {
            in_group = false;
            continue;
        }
        if (!in_group) queues->push_back(CupsQueue{});
        in_group = true;
        take_attribute(&queues->back(), a);
    }
    for (CupsQueue &queue : *queues) {
        queue.whole = is_queue_name(queue.name) && is_whole_text(queue.device_uri);
        if (!is_whole_text(queue.make_and_model)) queue.make_and_model.clear();
    }
    return true;
}

bool queue_is_stopped(const std::string &queue, bool *stopped, CupsError *error)
{
    IppHolder request = queue_request(IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-state");
    IppHolder response = answer_of(std::move(request), "/", queue, error);
    if (!response) return false;
    ipp_attribute_t *state = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM);
    if (!state) {
        *error = CupsError{CUPS_REFUSED, static_cast<int>(IPP_STATUS_ERROR_INTERNAL), queue};
        return false;
    }
    *stopped = ippGetInteger(state, 0) == IPP_PSTATE_STOPPED;
    return true;
}

bool stop_queue(const std::string &queue, CupsError *error)
{
    return queue_operation(IPP_OP_PAUSE_PRINTER, queue, error);
}

bool start_queue(const std::string &queue, CupsError *error)
{
    return queue_operation(IPP_OP_RESUME_PRINTER, queue, error);
}

bool is_queue_name(const std::string &name)
{
    if (name.empty() || name.size() > 127 || !is_whole_text(name)) return false;
    return name.find_first_of(" /\\'\"?#") == std::string::npos;
}
