/* The fair floor of the Linux bench: the very exchanges of the run it
 * stands beside, with nothing of the program's around them. It starts,
 * opens the device (a serial one raw at 115200 baud, 8N1; one written
 * usb:PATH as a USB printer-class device, with no line settings), replays
 * SCRIPT and ends. SCRIPT is blank-separated steps: "W<hex>", one write of
 * those bytes, and "R<hex>", the reply that must come whole, those very
 * bytes, within the budget. Exit status 0 only when every reply came, so
 * that a floor never stands for a printer that did not answer.
 *
 *   floor_exchange DEVICE|usb:PATH SCRIPT
 */
#include <ctype.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

enum { STEP_MAX = 256, BUDGET_MS = 500 };

static long long floor_clock_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

static int set_raw_line(int fd)
{
    struct termios line;
    if (tcgetattr(fd, &line) != 0)
        return -1;
    cfmakeraw(&line);
    cfsetispeed(&line, B115200);
    cfsetospeed(&line, B115200);
    line.c_cflag |= CLOCAL | CREAD;
    line.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
    if (tcsetattr(fd, TCSANOW, &line) != 0)
        return -1;
    return tcflush(fd, TCIOFLUSH);
}

/* The bytes of one step's hex digits, up to the next blank; their count,
 * or -1 when they are not whole bytes. */
static int step_bytes(const char *hex, unsigned char *bytes)
{
    int count = 0;
    while (*hex && *hex != ' ') {
        if (!isxdigit((unsigned char)hex[0]) || !isxdigit((unsigned char)hex[1]) || count == STEP_MAX)
            return -1;
        const char pair[3] = {hex[0], hex[1], 0};
        bytes[count++] = (unsigned char)strtoul(pair, NULL, 16);
        hex += 2;
    }
    return count;
}

/* COUNT bytes within the budget, then whether they are EXPECTED's. */
static int read_reply(int fd, const unsigned char *expected, size_t count)
{
    unsigned char reply[STEP_MAX];
    const long long deadline = floor_clock_ms() + BUDGET_MS;
    size_t got = 0;
    while (got < count) {
        const long long left = deadline - floor_clock_ms();
        struct pollfd p = {fd, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, (int)left) <= 0)
            return -1;
        const ssize_t n = read(fd, reply + got, count - got);
        if (n > 0)
            got += (size_t)n;
    }
    return memcmp(reply, expected, count) == 0 ? 0 : -1;
}

static int run_script(int fd, const char *script)
{
    unsigned char bytes[STEP_MAX];
    int steps = 0;
    for (const char *at = script; *at; ++at) {
        if (*at == ' ')
            continue;
        const int count = step_bytes(at + 1, bytes);
        if (count <= 0 || (*at != 'W' && *at != 'R'))
            return -1;
        if (*at == 'W' ? write(fd, bytes, (size_t)count) != count : read_reply(fd, bytes, (size_t)count) != 0)
            return -1;
        at += 2 * count;
        ++steps;
    }
    return steps > 0 ? 0 : -1;
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fputs("usage: floor_exchange DEVICE|usb:PATH SCRIPT\n", stderr);
        return 2;
    }
    const int usb = strncmp(argv[1], "usb:", 4) == 0;
    const char *path = usb ? argv[1] + 4 : argv[1];
    const int fd = open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        perror(path);
        return 1;
    }
    int status = 1;
    if ((usb || set_raw_line(fd) == 0) && run_script(fd, argv[2]) == 0)
        status = 0;
    close(fd);
    if (status != 0)
        fprintf(stderr, "%s: the exchange did not come as SCRIPT says\n", path);
    return status;
}
