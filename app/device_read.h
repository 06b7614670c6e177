// The whole-device read as the main window runs it: on the pages, with the
// window waiting under the hourglass.
#ifndef VX318UT_DEVICE_READ_H
#define VX318UT_DEVICE_READ_H

// Fills the pages from the printer.
void read_into_pages(void);

#endif
