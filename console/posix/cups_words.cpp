#include "console/posix/cups_words.h"

#include <cerrno>
#include <cstdio>

#include "console/posix/errno_words.h"
#include "console/text.h"

namespace {

std::string of_queue(const CupsError &error)
{
    return error.queue.empty() ? "" : " (queue \"" + without_controls(error.queue) + "\")";
}

std::string ipp_status_text(int status)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04x", static_cast<unsigned>(status) & 0xFFFFu);
    return text;
}

}  // namespace

std::string cups_error_words(const CupsError &error)
{
    switch (error.problem) {
    case CUPS_OK:
        break;
    case CUPS_UNREACHABLE:
        return "no CUPS server answers";
    case CUPS_SILENT:
        return "the CUPS server does not answer" + of_queue(error);
    case CUPS_NOT_ALLOWED:
        // A stop is refused to root alone (another account is stopped by
        // the journal first): what is missing is the server's consent.
        return "CUPS refuses this user the request" + of_queue(error)
               + "; the server's policy (cupsd.conf) must allow it without a password";
    case CUPS_NO_QUEUE:
        return "CUPS has no such queue" + of_queue(error);
    case CUPS_REFUSED:
        return "CUPS refused the request with IPP status " + ipp_status_text(error.number) + of_queue(error);
    case CUPS_JOURNAL_UNSAFE:
        return "the folder of the notes of stopped queues may be changed by other users: " + std::string(QUEUE_JOURNAL_DIR);
    case CUPS_JOURNAL_FAILED:
        // The journal is root's: another account may not stop a queue,
        // whatever CUPS lets it do.
        return "a stopped queue cannot be noted in " + std::string(QUEUE_JOURNAL_DIR) + " (" + errno_words(error.number)
               + ")" + of_queue(error)
               + (error.number == EACCES || error.number == EPERM ? "; a printer that a CUPS queue uses is changed as root"
                                                                   : "");
    }
    return "CUPS failed";
}
