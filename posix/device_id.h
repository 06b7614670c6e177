// The IEEE 1284 device ID a printer gives of itself (MFG:...;MDL:...;SN:...;),
// read apart from any system: the same on every port of the glue.
#ifndef VX318UT_POSIX_DEVICE_ID_H
#define VX318UT_POSIX_DEVICE_ID_H

#include <string>

// A device ID's field by its key (MFG, MDL, SN...: compared without regard
// to case), "" when it has none.
std::string device_id_field(const std::string &device_id, const char *key);

// The make, model and serial number of a device ID as a usb:// URI names
// them: the model without the make that some printers repeat before it.
struct UsbIdentity {
    std::string make;
    std::string model;
    std::string serial;
};
UsbIdentity usb_identity(const std::string &device_id);

// Whether a device is a VX-318 by its device ID.
bool is_vx318_device(const std::string &device_id);

#endif
