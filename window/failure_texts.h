// The window's messages for how an operation ended: the string ids of the
// resource module for each step that ends a change or the reset.
#ifndef VX318UT_WINDOW_FAILURE_TEXTS_H
#define VX318UT_WINDOW_FAILURE_TEXTS_H

#include <windows.h>

#include "session/outcome.h"
#include "window/change_table.h"

// 0 where the outcome takes no message (done, or the user said no).
UINT change_failure_text(const ChangeTexts &texts, Failure failure);
UINT reset_failure_text(Failure failure);

// The message of a USB reset told done once every setting was read again
// after it, settings_read of them: 0 when the printer answered.
UINT reset_reread_failure_text(int settings_read);

#endif
