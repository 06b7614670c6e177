#include "settings/perform.h"

#include "link/queue_printer.h"
#include "resources/resource.h"
#include "settings/change.h"
#include "settings/failure_texts.h"
#include "state/app_state.h"

namespace {

void mark_poweroff_unknown(void)
{
    g_app.poweroff_current = VALUE_UNKNOWN;
}

void mark_cmdsys_unknown(void)
{
    g_app.cmdsys_current = VALUE_UNKNOWN;
}

void mark_autosleep_unknown(void)
{
    g_app.autosleep_current = VALUE_UNKNOWN;
}

void mark_sleep_off_unknown(void)
{
    g_app.sleep_off_current = VALUE_UNKNOWN;
}

void mark_powersave_unknown(void)
{
    g_app.powersave_current = VALUE_UNKNOWN;
}

// Also when the name was read back and stored before a commit that failed.
void mark_devname_unknown(void)
{
    lstrcpynA(g_app.devname_current, g_app.placeholder, TEXT_MAX);
}

void mark_find_unknown(void)
{
    g_app.find_current = VALUE_UNKNOWN;
}

// One row per progress template, in the order of enum Change. The 0x0B
// group's two settings end with WORKER_DONE on a serial port too, and
// handle no other codes.
const ChangeSpec CHANGES[CHANGE_COUNT] = {
    {RES_POWEROFF, IDC_PROGRESS_POWEROFF, false, mark_poweroff_unknown,
     {IDS_ERR_POWEROFF_SET, IDS_ERR_POWEROFF_READ, IDS_ERR_POWEROFF_DIFF},
     &g_app.poweroff_pending, &g_app.poweroff_current},
    {RES_CMDSYS, IDC_PROGRESS_CMDSYS, false, mark_cmdsys_unknown,
     {IDS_ERR_CMDSYS_SET, IDS_ERR_CMDSYS_READ, IDS_ERR_CMDSYS_DIFF},
     &g_app.cmdsys_pending, &g_app.cmdsys_current},
    {RES_AUTOSLEEP, IDC_PROGRESS_AUTOSLEEP, true, mark_autosleep_unknown,
     {IDS_ERR_AUTOSLEEP_SET, IDS_ERR_AUTOSLEEP_READ, IDS_ERR_AUTOSLEEP_DIFF},
     &g_app.autosleep_pending, &g_app.autosleep_current},
    {RES_AUTOSLEEP_OFF, IDC_PROGRESS_AUTOSLEEP_OFF, true, mark_sleep_off_unknown,
     {IDS_ERR_SLEEPOFF_SET, IDS_ERR_SLEEPOFF_READ, IDS_ERR_SLEEPOFF_DIFF},
     &g_app.sleep_off_pending, &g_app.sleep_off_current},
    {RES_POWERSAVE, IDC_PROGRESS_POWERSAVE, true, mark_powersave_unknown,
     {IDS_ERR_POWERSAVE_SET, IDS_ERR_POWERSAVE_READ, IDS_ERR_POWERSAVE_DIFF},
     &g_app.powersave_pending, &g_app.powersave_current},
    {RES_DEVNAME, IDC_PROGRESS_DEVNAME, true, mark_devname_unknown,
     {IDS_ERR_DEVNAME_SET, IDS_ERR_DEVNAME_READ, IDS_ERR_DEVNAME_DIFF},
     NULL, NULL},
    // The PIN state is kept after a later step fails, so nothing is marked.
    {RES_PINCODE, IDC_PROGRESS_PINCODE, true, NULL,
     {IDS_ERR_PINCODE_SET, IDS_ERR_PINCODE_READ, IDS_ERR_PINCODE_DIFF},
     &g_app.pin_state_pending, &g_app.pin_state_current},
    // The find flag shares the power save mode's byte, and its messages.
    {RES_DEVICEFIND, IDC_PROGRESS_DEVICEFIND, true, mark_find_unknown,
     {IDS_ERR_POWERSAVE_SET, IDS_ERR_POWERSAVE_READ, IDS_ERR_POWERSAVE_DIFF},
     &g_app.find_pending, &g_app.find_current},
};

// The observer as the session sees it; a change tells no fill.
class ObserverView : public SessionView {
public:
    explicit ObserverView(ChangeObserver &observer) : observer_(observer) {}
    void progress(int percent) override { observer_.progress(percent); }
    bool go_on_with_old_firmware() override { return observer_.ask(IDS_FIRMWARE_ASK); }
    void told(SettingId, FillPhase, const SettingValue &) override {}

private:
    ChangeObserver &observer_;
};

// The change's request from the pending values in g_app.
void fill_request(Change change, const ChangeSpec &spec, ChangeRequest &request)
{
    request.number = spec.pending != NULL ? *spec.pending : 0;
    if (change == CHANGE_DEVNAME)
        set_request_text(request.text, g_app.devname_pending);
    if (change == CHANGE_PINCODE)
        set_request_text(request.pin_code, g_app.pin_code);
}

// What the change learned, into g_app.
void store(Change change, const ChangeSpec &spec, const ChangeResult &r)
{
    if (r.current.known && change == CHANGE_DEVNAME)
        lstrcpynA(g_app.devname_current, r.current.text, TEXT_MAX);
    else if (r.current.known && spec.current != NULL)
        *spec.current = r.current.number;
    if (r.autosleep.known)
        g_app.autosleep_current = r.autosleep.number;
}

}  // namespace

const ChangeSpec &change_spec(Change change)
{
    return CHANGES[change];
}

ChangeOutcome perform_change(Change change, ChangeObserver &observer)
{
    const ChangeSpec &spec = CHANGES[change];
    ChangeRequest request(static_cast<SettingId>(change));
    fill_request(change, spec, request);
    QueuePrinter printer(g_app.port_kind, g_app.port_name);
    ObserverView view(observer);
    const ChangeResult r = send_change(printer, queue_target(g_app.port_kind, g_app.model_code), request, view);
    store(change, spec, r);
    const ChangeOutcome outcome = {static_cast<WPARAM>(r.result.outcome), change_failure_text(spec.texts, r.result.failure),
                                   r.result.system_error, r.result.unsaved};
    return outcome;
}

void mark_change_unknown(Change change)
{
    if (CHANGES[change].mark_unknown != NULL)
        CHANGES[change].mark_unknown();
}
