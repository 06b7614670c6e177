// Fills the pages from the printer when the main window opens.
#ifndef VX318UT_DEVICE_READ_H
#define VX318UT_DEVICE_READ_H

int whole_device_read(void);

#endif
