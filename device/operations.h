// The printer operations apart from any window or port: the reads, the
// fill of every setting, the changes and the factory reset, each over an
// open connection's line or the port library's, on a clock. What they learn
// goes into the records they are given; their messages are string ids.
#ifndef VX318UT_DEVICE_OPERATIONS_H
#define VX318UT_DEVICE_OPERATIONS_H

#include <cstdint>

#include "device/checks.h"
#include "device/line.h"
#include "protocol/commands.h"

enum {
    DEVICE_TEXT_SIZE = 260,
    COMMAND_TIMEOUT_MS = 500,
    USB_STATUS_BUDGET_MS = 2000,
    // The command system's operations give a USB printer less time to
    // answer the status request than every other setting's.
    CMDSYS_STATUS_BUDGET_MS = 500,
    APPLY_GATE_TIMEOUT_MS = 2000,
};

// A setting stored in one byte of the printer: what to ask and how the reply
// byte becomes the value.
struct ByteRead {
    Item item;
    ByteDecode decode;
    std::uint32_t usb_status_budget_ms;
    bool usb_mode_switch;  // sent between the status request and the read
};

extern const ByteRead READ_POWEROFF;
extern const ByteRead READ_CMDSYS;
extern const ByteRead READ_AUTOSLEEP;
extern const ByteRead READ_AUTOSLEEP_OFF;
extern const ByteRead READ_POWERSAVE;
extern const ByteRead READ_PIN_STATE;
extern const ByteRead READ_FIND;
// The discoverability flag that a power save change keeps: on USB it follows
// the change's own mode switch and sends none.
extern const ByteRead READ_FIND_IN_CHANGE;

// A setting the printer answers with text: a name or PIN code (a length byte
// and that many bytes), or the device address (six bytes, shown as text).
struct TextRead {
    Item item;
    unsigned serial_keep;  // characters kept of a reply on a serial port
    unsigned usb_keep;     // and through the port library
};

extern const TextRead READ_DEVNAME;
extern const TextRead READ_ADDRESS;

// The printer as one operation reaches it: the line of an open serial
// connection, checked and switched to commands by its opener, or the port
// library's line (usb), where every read makes its own status request.
struct DeviceLink {
    Line *line;
    bool usb;
    std::uint32_t model_code;
};

// Each gives 1 with the value in *dst, or 0 with *dst untouched.
int read_byte(DeviceLink &d, const ByteRead &read, std::uint32_t *dst);
int read_text(DeviceLink &d, const TextRead &read, char dst[DEVICE_TEXT_SIZE]);

// A name or PIN code read back after its set command: the reply's bytes (as
// far as the buffer goes) and the length it announced, for a compare on the
// whole length. arriving, when given, is where the bytes land first
// (TEXT_REPLY_MAX bytes), wiped before this returns.
int read_text_back(DeviceLink &d, Item item, unsigned char reply[TEXT_REPLY_SIZE], unsigned *length,
                   unsigned char *arriving = nullptr);

// ---- every setting once ----

// The settings in the order they are read.
enum FillStep {
    FILL_POWEROFF,
    FILL_CMDSYS,
    FILL_AUTOSLEEP,
    FILL_AUTOSLEEP_OFF,
    FILL_POWERSAVE,
    FILL_DEVNAME,
    FILL_PIN_STATE,
    FILL_FIND,
    FILL_ADDRESS,
    FILL_STEPS
};

enum FillPhase {
    FILL_BEFORE,  // the setting's current value is unknown, its read is next
    FILL_READ,    // a value was read and stored
    FILL_UNREAD,  // none was: the current value stays unknown
    FILL_REREAD,  // read again after a refused change: shown, the input kept
};

struct FillView {
    void (*tell)(void *context, FillStep step, FillPhase phase);
    void *context;
};

// What a fill read: a number for the byte settings, a text for the name and
// the address; each valid only once its step was told FILL_READ.
struct FillValues {
    std::uint32_t number[FILL_STEPS];
    char text[FILL_STEPS][DEVICE_TEXT_SIZE];
};

// Every setting read once, each told before and after its read. With d
// NULL nothing is read. Through the port library, once a status request
// brings no answer the printer is taken to be silent and nothing more is
// asked.
void fill_sequence(DeviceLink *d, FillValues &values, const FillView &view);

// Every step told FILL_UNREAD, after values were read that the printer may
// not keep.
void fill_unknown(const FillView &view);

// ---- changes and the factory reset ----

// A worker's final code, with the numbers of the window's worker codes.
enum Outcome {
    OUTCOME_FAILED = 11,
    OUTCOME_STOPPED = 12,
    OUTCOME_DONE = 100,
    OUTCOME_DONE_SERIAL = 101,
};

struct OperationResult {
    Outcome code;
    std::uint32_t text_id;  // the message to report; 0 for none
};

// What a change tells and asks whoever runs it, on the thread that runs it.
class ChangeObserver {
public:
    virtual void progress(int percent) = 0;
    // The firmware question (string id); true to go on with the change.
    virtual bool ask(std::uint32_t text_id) = 0;

protected:
    ~ChangeObserver() = default;
};

// The string ids that every change and the reset may report.
struct OperationIds {
    std::uint32_t status;          // the status request failed
    std::uint32_t model;           // another model answered
    std::uint32_t firmware_ask;    // the question for older firmware
    std::uint32_t stopped;         // the firmware check refused
};

// What a change sends and what it learns. The current value (or text) is
// learned only after a read-back that matched exactly.
struct ChangeValues {
    std::uint32_t pending;
    const char *pending_text;   // the name, or the PIN code for state 0
    bool current_known;
    std::uint32_t current;
    bool text_matched;          // the name read back was the one sent
    bool autosleep_known;       // AUTOSLEEP read again after a refusal
    std::uint32_t autosleep;
};

// Pauses of a change, in milliseconds: after the set command, after the
// matching read-back, and before the last progress report (after the commit
// when there is one).
struct ChangeWaits {
    std::uint32_t after_set;
    std::uint32_t after_readback;
    std::uint32_t at_end;
};

struct DeviceChange;

// What a PIN code passes through on its way to the printer and back. They
// belong to the run rather than to the exchange, so that whoever runs a
// change can see that none of them holds the code once it has ended.
struct PinBuffers {
    unsigned char command[COMMAND_MAX];
    unsigned char arriving[TEXT_REPLY_MAX];
    unsigned char reply[TEXT_REPLY_SIZE];
};

// The state of one change as it runs.
struct ChangeRun {
    DeviceLink *d;
    Clock *clock;
    ChangeObserver *observer;
    ChangeValues *values;
    OperationIds ids;
    PinBuffers pin;
};

// The part of a change after its checks. 1, or 0 with the string id to
// report in *error_id.
typedef int (*ChangeBody)(const DeviceChange &change, ChangeRun &run, std::uint32_t *error_id);

struct DeviceChange {
    std::uint32_t error_set;
    std::uint32_t error_readback;   // also a commit that is not written
    std::uint32_t error_mismatch;
    ChangeBody body;
    Item item;
    const ByteRead *readback;
    ChangeWaits serial_waits;
    ChangeWaits usb_waits;
    Outcome serial_done;            // OUTCOME_DONE or OUTCOME_DONE_SERIAL
    bool firmware_check;            // USB only
    std::uint32_t usb_status_budget_ms;
};

// The bodies.
int change_one_byte(const DeviceChange &change, ChangeRun &run, std::uint32_t *error_id);
int change_powersave(const DeviceChange &change, ChangeRun &run, std::uint32_t *error_id);
int change_find(const DeviceChange &change, ChangeRun &run, std::uint32_t *error_id);
int change_devname(const DeviceChange &change, ChangeRun &run, std::uint32_t *error_id);
int change_pin(const DeviceChange &change, ChangeRun &run, std::uint32_t *error_id);

// On a serial connection that its opener has set up, from the status request
// on (progress 30 after it); through the port library, from the status
// request through the firmware check.
OperationResult run_change(const DeviceChange &change, ChangeRun &run);

// The factory reset. Serial: on an open connection, with every setting read
// again into values between the reset and the commit, told through reread;
// after a commit that fails every setting is told unknown again. USB: after
// the firmware check, reading nothing again but AUTOSLEEP after a refusal
// (into run.values).
OperationResult run_reset(ChangeRun &run, std::uint32_t reset_failed_id, std::uint32_t refused_id,
                          FillValues &values, const FillView &reread);

#endif
