// The keys that work the whole main window, whichever control has the
// focus: Ctrl+Tab, Ctrl+PgDn and their reverses switch pages, as in
// property sheets; Alt and a tab caption's letter choose that tab.
#ifndef VX318UT_WINDOW_WINDOW_KEYS_H
#define VX318UT_WINDOW_WINDOW_KEYS_H

// Watches the main window's thread for them from now on.
void watch_window_keys(void);

// Stops watching, when the main window closes.
void stop_watching_window_keys(void);

#endif
