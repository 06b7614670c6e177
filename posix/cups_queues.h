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

// Every queue of the CUPS server (the one libcups reaches: CUPS_SERVER,
// client.conf or the local one). false with the reason when it cannot be
// asked.
bool cups_queues(std::vector<CupsQueue> *queues, std::string *error);

// Whether a queue's make and model is the VX-318's.
bool is_vx318_queue(const CupsQueue &queue);

enum UriVerdict {
    URI_DEVICE,        // *kind and *path give the device
    URI_OTHER_SCHEME,  // neither serial: nor usb:
    URI_NO_DEVICE,     // usb:, and no printer-class device has its device ID
    URI_MANY_DEVICES,  // usb:, and two devices have it: none is guessed
    URI_BAD,           // not a URI the program reads whole
};

// A queue's device URI: serial:/dev/ttyS0?baud=115200 is that device;
// usb://MAKE/MODEL?serial=S is the /dev/usb/lp* whose IEEE 1284 device ID
// (posix/usb_printers.h) matches it.
UriVerdict device_of_uri(const std::string &uri, DeviceKind *kind, std::string *path);

// The CUPS queues on one device stopped while the holder lives: each queue
// that was accepting work is stopped and noted in the journal before
// anything is sent, and started again, and its note removed, when the
// holder ends. A queue that was stopped already is left as it was.
class QueueHold {
public:
    QueueHold();
    ~QueueHold();
    QueueHold(const QueueHold &) = delete;
    QueueHold &operator=(const QueueHold &) = delete;

    // false, with the reason, when a queue could not be stopped or noted:
    // nothing may be sent, and the queues stopped so far are started again.
    bool take(const std::vector<std::string> &queues, std::string *error);
    void release();
};

// A run killed while it held queues left them stopped with their notes:
// each queue noted that is still stopped is started again, and its note
// removed. Called with the device's lock held.
void restart_queues_left_stopped(const std::string &device_path);

#endif
