// One printer queue opened and its level-2 information read, both released
// on every path out of the caller.
#ifndef VX318UT_QUEUE_INFO_H
#define VX318UT_QUEUE_INFO_H

#include <windows.h>
#include <winspool.h>

class QueueInfo {
public:
    // defaults may be null (no data type, no device mode, default access).
    QueueInfo(const char *printer_name, PRINTER_DEFAULTSA *defaults);
    ~QueueInfo();
    QueueInfo(const QueueInfo &) = delete;
    QueueInfo &operator=(const QueueInfo &) = delete;

    HANDLE handle() const { return handle_; }
    // Null when the queue could not be opened or its information not read.
    PRINTER_INFO_2A *info() const { return info_; }

private:
    HANDLE handle_ = nullptr;
    BYTE *buffer_ = nullptr;
    PRINTER_INFO_2A *info_ = nullptr;
};

#endif
