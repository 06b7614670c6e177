// CUPS queues through libcups: the queues, their device URIs resolved to a
// device, and a queue stopped while the program talks to its printer.
#ifndef VX318UT_POSIX_CUPS_QUEUES_H
#define VX318UT_POSIX_CUPS_QUEUES_H

#include <string>
#include <vector>

#include "posix/device_printer.h"

struct CupsQueue {
    std::string name;
    std::string device_uri;
    std::string make_and_model;
    bool stopped;   // printer-state is stopped
    bool whole;     // name and URI are valid UTF-8 the program keeps as they are
};

// Why CUPS or the journal of stopped queues failed; the texts are the
// front end's.
enum CupsProblem {
    CUPS_OK,
    CUPS_UNREACHABLE,      // no CUPS server answers
    CUPS_SILENT,           // the server took a request and did not answer it in time
    CUPS_NOT_ALLOWED,      // the server refuses this user the operation
    CUPS_NO_QUEUE,         // the queue is not (or no longer) there
    CUPS_REFUSED,          // any other refusal: number is the IPP status
    CUPS_JOURNAL_UNSAFE,   // the journal's folder is one that others may change
    CUPS_JOURNAL_FAILED,   // a note could not be written: number is the errno
};

struct CupsError {
    CupsProblem problem = CUPS_OK;
    int number = 0;
    std::string queue;  // the queue it concerns, "" for the whole server
};

// Every queue of the CUPS server (the one libcups reaches: CUPS_SERVER,
// client.conf or the local one). false, with the reason, when it cannot be
// asked.
bool cups_queues(std::vector<CupsQueue> *queues, CupsError *error);

// Whether a queue's make and model is the VX-318's: the driver's name, alone
// or followed by more words (a version, a language).
bool is_vx318_queue(const CupsQueue &queue);

enum UriVerdict {
    URI_DEVICE,        // *kind and *path give the device
    URI_OTHER_SCHEME,  // neither serial: nor usb:
    URI_NO_DEVICE,     // usb:, and no printer-class device has its device ID
    URI_MANY_DEVICES,  // usb:, and two devices have it: none is guessed
    URI_BAD,           // not a URI the program reads whole
};

// A queue's device URI: serial:/dev/ttyS0?baud=115200 is that device;
// usb://MAKE/MODEL?serial=S is the /dev/usb/lp* under sysfs_root whose
// IEEE 1284 device ID (posix/usb_printers.h) has that make, model and
// serial number.
UriVerdict device_of_uri(const std::string &uri, const std::string &sysfs_root, DeviceKind *kind,
                         std::string *path);

// The names of the queues whose device URI resolves to the device at path
// (the same device file, reached by any link), in the order given.
std::vector<std::string> queues_on_device(const std::vector<CupsQueue> &queues, const std::string &path,
                                          const std::string &sysfs_root);

// Where the notes of stopped queues live: read by every account, written
// by root alone.
extern const char QUEUE_JOURNAL_DIR[];

// The CUPS queues on one device stopped while the holder lives: each queue
// that was not stopped is noted in the journal (the folder journal_dir) and
// then stopped before anything is sent, and started again, and its note
// removed, when the holder ends. A queue that was stopped already is left
// as it was.
class QueueHold {
public:
    QueueHold(const std::string &journal_dir, const std::string &device_path);
    ~QueueHold();
    QueueHold(const QueueHold &) = delete;
    QueueHold &operator=(const QueueHold &) = delete;

    // false, with the reason, when a queue could not be noted or stopped:
    // nothing may be sent, and the queues stopped so far are started again.
    bool take(const std::vector<std::string> &queues, CupsError *error);
    // Starts again the queues it stopped; false, with the reason of the
    // first that could not be started (its note is kept for the next run).
    bool release(CupsError *error);

private:
    std::string journal_dir_;
    std::string device_path_;
    std::vector<std::string> stopped_;
};

// A run killed while it held queues left them stopped with their notes:
// each queue noted for the device that is still stopped is started again,
// and its note removed. Called with the device's lock held. false, with the
// reason, when a queue could not be started or the journal is not safe to
// act on.
bool restart_queues_left_stopped(const std::string &journal_dir, const std::string &device_path,
                                 CupsError *error);

#endif
