#include "posix/serial_line.h"

int termios_line_settings(termios *t)
{
    cfmakeraw(t);
    if (cfsetispeed(t, B115200) != 0 || cfsetospeed(t, B115200) != 0)
        return 0;
    t->c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    t->c_cflag |= CS8 | CREAD | CLOCAL;
    t->c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // With VMIN 0 a read of a quiet line gives 0, which a non-blocking read
    // of a terminal otherwise gives only once the other end has gone: at
    // 1 a quiet line says EAGAIN, and poll does the waiting.
    t->c_cc[VMIN] = 1;
    t->c_cc[VTIME] = 0;
    return 1;
}
