#include "posix/serial_line.h"

int termios_line_settings(termios *t)
{
    cfmakeraw(t);
    if (cfsetispeed(t, B115200) != 0 || cfsetospeed(t, B115200) != 0)
        return 0;
    t->c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    t->c_cflag |= CS8 | CREAD | CLOCAL;
    t->c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    t->c_cc[VMIN] = 0;
    t->c_cc[VTIME] = 0;
    return 1;
}
