/* The floor of the Linux bench: what no program that reads a printer's
 * settings could leave out. It starts, opens the device (a serial one raw
 * at 115200 baud, 8N1; one written usb:PATH as a USB printer-class device,
 * with no line settings), sends the status request, reads the 32-byte
 * status block that answers it, and ends: exit status 0 only when the block
 * came whole, so that a floor never stands for a printer that did not
 * answer.
 *
 *   floor_status DEVICE | usb:PATH
 */
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

enum { STATUS_SIZE = 32, BUDGET_MS = 500 };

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

/* The status block, from its frame mark on, within the budget. */
static int read_status(int fd, unsigned char *block)
{
    const long long deadline = floor_clock_ms() + BUDGET_MS;
    size_t count = 0;
    while (count < STATUS_SIZE) {
        const long long left = deadline - floor_clock_ms();
        struct pollfd p = {fd, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, (int)left) <= 0)
            return -1;
        const ssize_t n = read(fd, block + count, STATUS_SIZE - count);
        if (n > 0)
            count += (size_t)n;
    }
    return block[0] == 0x80 && block[1] == 0x20 && block[2] == 0x42 ? 0 : -1;
}

int main(int argc, char **argv)
{
    static const unsigned char request[] = {0x1B, 0x69, 0x53};
    unsigned char block[STATUS_SIZE];
    if (argc != 2) {
        fputs("usage: floor_status DEVICE\n", stderr);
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
    if ((usb || set_raw_line(fd) == 0) && write(fd, request, sizeof request) == (ssize_t)sizeof request &&
        read_status(fd, block) == 0)
        status = 0;
    close(fd);
    if (status != 0)
        fprintf(stderr, "%s: no status block\n", path);
    return status;
}
