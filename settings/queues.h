// What both programs learn before they talk to a printer: the resource
// module, the driver registration, the printer queue with its driver, port
// and port kind, and the model code from the driver's information module.
#ifndef VX318UT_SETTINGS_QUEUES_H
#define VX318UT_SETTINGS_QUEUES_H

#include <windows.h>
#include <winspool.h>

#include "link/modules.h"
#include "link/queue_info.h"
#include "state/app_state.h"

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

// The level-2 information (name, driver, port) of every local queue, asked
// of the spooler once when made. A start learns everything about its queue
// from one list: each look-up makes the spooler walk all its queues twice,
// once for the size and once for the data.
class QueueList {
public:
    QueueList();
    ~QueueList();
    QueueList(const QueueList &) = delete;
    QueueList &operator=(const QueueList &) = delete;

    // The first queue of exactly this name whose driver is DRIVER_NAME, null
    // when there is none.
    const PRINTER_INFO_2A *driver_queue(const char *name) const;

    // Whether a queue of exactly this name exists, whatever its driver.
    bool has(const char *name) const { return find(name) != nullptr; }

    // Calls visit with the name and port name of every queue whose driver is
    // DRIVER_NAME, in the spooler's order.
    void for_each_driver_queue(void (*visit)(const char *name, const char *port, void *context),
                               void *context) const;

private:
    const PRINTER_INFO_2A *find(const char *name) const;

    BYTE *buffer_ = nullptr;
    DWORD count_ = 0;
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
// and model code for the queue NAME, which the caller has settled, with its
// driver and port as QUEUES holds them.
QueueVerdict learn_queue(const QueueList &queues, const char *name);

#endif
