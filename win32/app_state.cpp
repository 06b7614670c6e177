#include "win32/app_state.h"

AppState g_app;
