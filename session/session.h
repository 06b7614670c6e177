// The operations a front end runs on the printer, the same for the window
// and the console, and the two interfaces they run over: what the front
// end is told and asked (SessionView), and what the platform does that
// portable code cannot (PrinterPlatform). Each runs on the calling thread,
// between the queue's port switch and its restore, which the front end
// holds around it.
#ifndef VX318UT_SESSION_SESSION_H
#define VX318UT_SESSION_SESSION_H

#include <cstdint>

#include "core/line.h"
#include "core/transport.h"
#include "session/fill_phase.h"
#include "session/requests.h"

// What an operation tells and asks whoever runs it, on the thread that
// runs it.
class SessionView {
public:
    virtual void progress(int percent) = 0;
    // The firmware is older than the check knows, or tells no version:
    // true to go on all the same.
    virtual bool go_on_with_old_firmware() = 0;
    // A setting of a fill (or of a read after a refusal), before its read
    // and after it; value is meaningful with FILL_READ and FILL_REREAD.
    virtual void told(SettingId setting, FillPhase phase, const SettingValue &value) = 0;

protected:
    ~SessionView() = default;
};

// Progress told while the serial device opens: once it is open, and once
// its line settings have been read.
struct OpenProgress {
    int opened;
    int line_read;
};

// The platform's side of one target.
class PrinterPlatform {
public:
    // Opens and sets up the target's serial device, telling view (when
    // given) the steps of progress. FAILURE_NONE, or the step that failed,
    // with nothing left open and its error number kept for last_error.
    virtual Failure open_serial(SessionView *view, const OpenProgress &progress) = 0;
    // The open device's line settings written again before a status
    // request; false, with the port's errors cleared, when they could not be.
    virtual bool refresh_serial_line() = 0;
    // The open serial device as a transport.
    virtual LinkTransport &serial_transport() = 0;
    // Closes the serial device; the error number of the step that ended
    // the operation stays last_error's.
    virtual void close_serial() = 0;
    // The port library's line, whose state lasts from one operation to the
    // next.
    virtual Line &library_line() = 0;
    virtual Clock &clock() = 0;
    // The platform's error number of the step that failed last.
    virtual std::uint32_t last_error() = 0;

protected:
    ~PrinterPlatform() = default;
};

// One setting read. On a serial port the operation opens its own
// connection, checks the printer and switches it to commands first.
// FAILURE_PORT_UNSUPPORTED (error 0) on a target of no kind served.
ReadResult read_setting(PrinterPlatform &platform, const Target &target, SettingId setting);

// Every setting read once, each told before and after its read: on a
// serial port over one connection, checked and switched once; through the
// port library one read after another, given up once the printer is silent
// or gone. A printer that cannot be reached leaves every value unknown.
FillResult read_every_setting(PrinterPlatform &platform, const Target &target, SessionView &view);

// A change of one setting: the status request and model check, the
// command-mode switch, the firmware check over USB (asking the view when
// the firmware is old), the set command, its read-back and commit, with
// progress told along the way.
ChangeResult send_change(PrinterPlatform &platform, const Target &target, const ChangeRequest &request,
                         SessionView &view);

// The factory reset. Over a serial port every setting is read again
// between the reset and its commit, told through the view; through the
// port library the caller reads every setting again afterwards and then
// judges the reset with reset_after_reread.
ResetResult reset_to_factory(PrinterPlatform &platform, const Target &target, SessionView &view);

// A reset as it stands once every setting was read again after it, with
// settings_read of them read: the reset's commands bring no reply, so one
// told done that the printer answered nothing after may never have reached
// it, and fails with FAILURE_UNANSWERED.
OperationResult reset_after_reread(const OperationResult &reset, int settings_read);

// Whether another model answers the target's status request: asked after
// a read failed, it tells a wrong printer from one that did not answer.
// Sends the status request alone; on a serial port, over the device opened
// for it.
bool another_model_answers(PrinterPlatform &platform, const Target &target);

#endif
