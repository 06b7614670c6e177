#include <string.h>

#include "core/transfer_loop.h"
#include "win32/link.h"

static const SerialCalls SYSTEM_CALLS = {
    CreateFileA, PurgeComm, GetCommState, BuildCommDCBA, SetCommState,
    GetCommTimeouts, SetCommTimeouts, ClearCommError, CloseHandle,
};

static const SerialCalls *s_calls = &SYSTEM_CALLS;

void serial_use_calls(const SerialCalls *calls)
{
    s_calls = calls ? calls : &SYSTEM_CALLS;
}

static DWORD tick_count()
{
    return GetTickCount();
}

// The deadline loop over ReadFile or WriteFile on h, whose counts are DWORDs.
template <class Bytes, class FileCall>
static int timed_transfer(FileCall call, HANDLE h, Bytes bytes, DWORD len, DWORD *moved,
                          DWORD timeout_ms)
{
    std::uint32_t total = 0;
    const int ok = transfer_until(
        [call, h, bytes](std::uint32_t done, std::uint32_t want, std::uint32_t *n) {
            DWORD count = 0;
            const int moved_any = call(h, bytes + done, want, &count, NULL) != 0;
            *n = count;
            return moved_any;
        },
        tick_count, len, &total, timeout_ms);
    *moved = total;
    return ok;
}

int timed_write(HANDLE h, const void *buf, DWORD len, DWORD *moved, DWORD timeout_ms)
{
    return timed_transfer(WriteFile, h, static_cast<const unsigned char *>(buf), len, moved, timeout_ms);
}

int timed_read(HANDLE h, void *buf, DWORD len, DWORD *moved, DWORD timeout_ms)
{
    return timed_transfer(ReadFile, h, static_cast<unsigned char *>(buf), len, moved, timeout_ms);
}

void serial_device_name(PortKind kind, const char *port_name, char out[TEXT_MAX])
{
    // An alias port "TGCOMn" stands for the device "COMn".
    const char *name = port_name;
    if (kind == PORT_ALIAS_COM && strlen(port_name) >= 2)
        name = port_name + 2;
    // Only in the device namespace does COM10 and above name the port
    // rather than a file; there the name ends before a queue port's colon.
    static const char DEVICE_NAMESPACE[] = "\\\\.\\";
    const char *colon = strchr(name, ':');
    size_t length = colon ? (size_t)(colon - name) : strlen(name);
    const size_t room = TEXT_MAX - sizeof DEVICE_NAMESPACE;
    if (length > room)
        length = room;
    memcpy(out, DEVICE_NAMESPACE, sizeof DEVICE_NAMESPACE - 1);
    memcpy(out + sizeof DEVICE_NAMESPACE - 1, name, length);
    out[sizeof DEVICE_NAMESPACE - 1 + length] = '\0';
}

int serial_line_settings(DWORD baud, DCB *dcb)
{
    char mode[TEXT_MAX];
    wsprintfA(mode, "%d,n,8,1", (int)baud);
    if (!s_calls->build_dcb(mode, dcb))
        return 0;
    // The printer paces the host with DSR and wants DTR to follow the
    // receive buffer; the mode text alone cannot say so.
    dcb->fOutxDsrFlow = 1;
    dcb->fDtrControl = DTR_CONTROL_HANDSHAKE;
    dcb->StopBits = ONESTOPBIT;
    return 1;
}

// Closes what was opened but leaves the failing step's error code for the
// caller's message.
static HANDLE serial_open_failed(HANDLE h, SerialStep step, SerialStep *failed)
{
    const DWORD error = GetLastError();
    if (h != INVALID_HANDLE_VALUE)
        serial_close(h);
    if (failed)
        *failed = step;
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

static void report(SerialHook hook, void *context, SerialEvent event)
{
    if (hook)
        hook(context, event);
}

HANDLE serial_open(PortKind kind, const char *port_name, SerialStep *failed,
                   SerialHook hook, void *context)
{
    char device[TEXT_MAX];
    serial_device_name(kind, port_name, device);

    // No sharing: a second operation on the same device must fail here
    // rather than talk to the printer at the same time.
    HANDLE h = s_calls->create_file(device, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == NULL || h == INVALID_HANDLE_VALUE)
        return serial_open_failed(INVALID_HANDLE_VALUE, SERIAL_STEP_OPEN, failed);
    report(hook, context, SERIAL_EVENT_OPENED);

    s_calls->purge(h, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);

    DCB dcb;
    memset(&dcb, 0, sizeof dcb);
    dcb.DCBlength = sizeof dcb;
    if (!s_calls->get_state(h, &dcb))
        return serial_open_failed(h, SERIAL_STEP_READ_LINE, failed);
    report(hook, context, SERIAL_EVENT_LINE_READ);

    if (!serial_line_settings(SERIAL_BAUD, &dcb))
        return serial_open_failed(h, SERIAL_STEP_PARSE_MODE, failed);
    if (!s_calls->set_state(h, &dcb))
        return serial_open_failed(h, SERIAL_STEP_WRITE_LINE, failed);

    COMMTIMEOUTS timeouts;
    if (!s_calls->get_timeouts(h, &timeouts))
        return serial_open_failed(h, SERIAL_STEP_READ_TIMEOUTS, failed);
    // Short enough that the transfer loops see their deadlines within about
    // 100 ms; the multipliers stay as the port had them. Without them a read
    // may block for good and its operation never end.
    timeouts.ReadIntervalTimeout = 20;
    timeouts.ReadTotalTimeoutConstant = 100;
    timeouts.WriteTotalTimeoutConstant = 100;
    if (!s_calls->set_timeouts(h, &timeouts))
        return serial_open_failed(h, SERIAL_STEP_WRITE_TIMEOUTS, failed);

    if (failed)
        *failed = SERIAL_OK;
    return h;
}

void serial_close(HANDLE h)
{
    DWORD errors = 0;
    s_calls->clear_error(h, &errors, NULL);
    s_calls->close(h);
}

int SerialPort::write(const unsigned char *bytes, std::uint32_t len, std::uint32_t timeout_ms)
{
    DWORD moved = 0;
    return timed_write(h_, bytes, len, &moved, timeout_ms);
}

// One ReadFile call: the port time-outs end it within about 100 ms. With
// no budget, only for what the port holds already.
int SerialPort::read(unsigned char *dst, std::uint32_t want, std::uint32_t budget_ms, std::uint32_t *count)
{
    if (budget_ms == 0) {
        DWORD errors = 0;
        COMSTAT held;
        memset(&held, 0, sizeof held);
        *count = 0;
        if (!ClearCommError(h_, &errors, &held))
            return 0;
        if (held.cbInQue == 0)
            return 1;
        if (held.cbInQue < want)
            want = held.cbInQue;
    }
    DWORD n = 0;
    const int ok = ReadFile(h_, dst, want, &n, NULL) != 0;
    *count = ok ? n : 0;
    return ok;
}

void SerialPort::discard()
{
    PurgeComm(h_, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
}

std::uint32_t TickClock::now()
{
    return GetTickCount();
}

void TickClock::wait(std::uint32_t ms)
{
    Sleep(ms);
}

TickClock &tick_clock()
{
    static TickClock clock;
    return clock;
}
