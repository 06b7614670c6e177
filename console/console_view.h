// The session's view of an operation at the console: progress on standard
// error, the firmware question answered by the --yes rule, and each setting
// of a fill into the readings, with the platform's error number of a read
// that failed.
#ifndef VX318UT_CONSOLE_CONSOLE_VIEW_H
#define VX318UT_CONSOLE_CONSOLE_VIEW_H

#include <string>

#include "console/device.h"
#include "session/session.h"

class ConsoleView : public SessionView {
public:
    ConsoleView(const std::string &name, bool yes, PrinterPlatform &platform, Reading *readings);
    void progress(int percent) override;
    // Without --yes the change stops here: nobody is there to answer.
    bool go_on_with_old_firmware() override;
    void told(SettingId setting, FillPhase phase, const SettingValue &value) override;

private:
    std::string name_;
    bool yes_;
    PrinterPlatform &platform_;
    Reading *readings_;
};

#endif
