// Start-up: what the program learns before the main window opens, from the
// command line, the registry, the print spooler and the printer driver.
#ifndef VX318UT_STARTUP_H
#define VX318UT_STARTUP_H

#include <windows.h>

#include "state/app_state.h"

extern const char DRIVER_KEY[];
extern const char DRIVER_NAME[];

// Port kind from the beginning of a queue's port name (case-sensitive).
PortKind classify_port(const char *port_name);

// Directory part of PATH, without the separator that ends it, into DIR
// (TEXT_MAX characters); "" when PATH holds no separator. Double-byte
// characters are stepped over whole, so a trail byte that looks like a
// backslash is not taken for one.
void directory_of(const char *path, char *dir);

// Directory of the module file PATH, LENGTH characters as the system gave
// them, into DIR. 0 when it cannot be told: the path did not fit TEXT_MAX
// characters (the system cut it) or holds no separator.
int module_path_directory(const char *path, DWORD length, char *dir);

// Directory of the program's own file, as above.
int module_directory(char *dir);

// Reads string value NAME of ROOT\SUBKEY into BUFFER (TEXT_MAX
// characters). 1 on success; a value too long for the buffer is a failure.
int read_registry_string(HKEY root, const char *subkey, const char *name, char *buffer);

// 1 when the driver registration key exists and can be read.
int driver_key_present(void);

// Local printer queues, by exact name.
int queue_exists(const char *name);
int queue_has_right_driver(const char *name);
void fill_queue_list(HWND combo);
int queue_driver_name(const char *name, char *driver);
int queue_port_name(const char *name, char *port);

// Asks the driver information module at PATH for the model code of
// PRINTER. 0 when the module cannot be loaded or lacks the export.
int query_model_code(const char *path, const char *printer, DWORD *model_code);

// The SELECT dialog; LPARAM is the TEXT_MAX buffer that receives the chosen
// queue name. Ends with 0 on OK and 1 on Cancel.
INT_PTR CALLBACK select_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam);

#endif
