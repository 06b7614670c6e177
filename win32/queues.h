// What both programs learn before they talk to a printer: the resource
// module, the driver registration, the printer queue with its driver, port
// and port kind, and the model code from the driver's information module.
#ifndef VX318UT_WIN32_QUEUES_H
#define VX318UT_WIN32_QUEUES_H

#include <windows.h>
#include <winspool.h>

#include <string>
#include <vector>

#include "win32/app_state.h"
#include "win32/modules.h"
#include "win32/queue_facts.h"
#include "win32/queue_info.h"

// The three messages that cannot come from the resource module.
extern const char TEXT_NO_RESOURCES[];
extern const char TEXT_NO_INFO_PATH[];
extern const char TEXT_NO_INFO_MODULE[];

extern const char DRIVER_KEY[];

enum ModulePathRead {
    MODULE_PATH_READ,
    MODULE_PATH_MISSING,   // no such key or value, or too long for BUFFER
    MODULE_PATH_NOT_TEXT,  // a value of another type: no driver wrote it
};

// Reads the path of a module from value NAME of ROOT\SUBKEY into BUFFER
// (TEXT_MAX characters): a string as it is, an expandable string with its
// environment variables put in.
ModulePathRead read_module_path(HKEY root, const char *subkey, const char *name, char *buffer);

// 1 when the driver registration key exists and can be read.
int driver_key_present(void);

// One local queue as the spooler lists it, its texts in UTF-8. A queue
// with a text that cannot be kept whole in UTF-8, or a name or port too
// long for g_app's fields, is not whole, and no name ever matches it.
struct SpoolerQueue {
    std::string name;
    std::string driver;
    std::string port;
    bool whole;
};

enum QueueMatch {
    MATCH_ONE,
    MATCH_NONE,  // no queue of the driver has this name
    MATCH_MANY,  // more than one has: none is taken
};

// Which of QUEUES of the driver DRIVER_NAME has exactly the name NAME;
// *index is set for MATCH_ONE.
QueueMatch match_driver_queue(const std::vector<SpoolerQueue> &queues, const std::string &name, size_t *index);

// The level-2 information (name, driver, port) of every local queue, asked
// of the spooler once when made, through the wide calls: the ANSI ones
// would turn every name outside the code page into question marks. A start
// learns everything about its queue from one list: each look-up makes the
// spooler walk all its queues twice, once for the size and once for the
// data.
class QueueList {
public:
    QueueList();

    // False when the spooler could not list its queues, which is not a
    // list without queues; error() gives the system's code.
    bool listed() const { return listed_; }
    DWORD error() const { return error_; }

    // The queue of the driver named exactly NAME, in *found for MATCH_ONE.
    QueueMatch driver_queue(const std::string &name, const SpoolerQueue **found) const;

    // Whether a queue of exactly this name exists, whatever its driver.
    bool has(const std::string &name) const;

    // Every queue whose driver is DRIVER_NAME, in the spooler's order.
    std::vector<SpoolerQueue> driver_queues() const;

private:
    std::vector<SpoolerQueue> queues_;
    bool listed_ = false;
    DWORD error_ = 0;
};

// Asks the driver information module at PATH for the model code of
// PRINTER. 0 when the module cannot be loaded or lacks the export. A bare
// file name is looked for in the program's folder and the system folder,
// a full path loads from there; any other name does not load.
int query_model_code(const char *path, const char *printer, DWORD *model_code);

enum QueueVerdict {
    QUEUE_OK,
    QUEUE_NO_INFO_PATH,    // the driver's "Info Dll" value cannot be read
    QUEUE_NOT_INSTALLED,   // "Info Dll" is no string: the driver key's message
    QUEUE_NO_INFO_MODULE,  // the module gave no model code: 0xFFFF stands in
};

// Fills g_app's printer name, driver name, port name, port kind, module path
// and model code for the queue the caller has settled on from a QueueList;
// null for a name that matched no queue (SELECT's OK on an empty list).
QueueVerdict learn_queue(const SpoolerQueue *queue);

// The same into *facts alone, for a queue of a run that opens several.
QueueVerdict learn_queue_facts(const SpoolerQueue &queue, QueueFacts *facts);

#endif
