/*
 * Defines the shared g_app, which starts zero-filled as a global.
 */
#include "state/app_state.h"

AppState g_app;
