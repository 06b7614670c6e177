// A read of the serial line set up as the printer's: a quiet line is no
// failure, whatever the wait, and only a line whose other end is gone is.
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include <gtest/gtest.h>

#include "posix/serial_line.h"
#include "posix/timed_io.h"

namespace {

struct PrinterLine {
    int printer = -1;  // the far end, as the printer holds it
    int device = -1;   // the end the program opens

    PrinterLine()
    {
        if (openpty(&printer, &device, nullptr, nullptr, nullptr) != 0)
            return;
        termios t;
        if (tcgetattr(device, &t) != 0 || !termios_line_settings(&t) || tcsetattr(device, TCSANOW, &t) != 0
            || fcntl(device, F_SETFL, fcntl(device, F_GETFL) | O_NONBLOCK) != 0)
            device = -1;
    }
    ~PrinterLine()
    {
        if (printer >= 0)
            close(printer);
        if (device >= 0)
            close(device);
    }
};

TEST(SerialRead, AQuietLineIsNoFailureAtAnyBudget)
{
    for (const std::uint32_t budget : {0u, 40u}) {
        PrinterLine line;
        ASSERT_GE(line.device, 0);
        unsigned char byte = 0;
        std::uint32_t count = 99;
        int error = 0;
        EXPECT_EQ(read_within(line.device, &byte, 1, budget, &count, &error), 1) << "budget " << budget;
        EXPECT_EQ(count, 0u);
        EXPECT_EQ(error, 0);
    }
}

TEST(SerialRead, BytesThatComeWithinTheBudgetAreTaken)
{
    PrinterLine line;
    ASSERT_GE(line.device, 0);
    std::thread printer([&line] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const unsigned char reply[2] = {0x55, 0x01};
        EXPECT_EQ(write(line.printer, reply, sizeof reply), 2);
    });
    unsigned char got[2] = {};
    std::uint32_t count = 0;
    int error = 0;
    EXPECT_EQ(read_within(line.device, got, sizeof got, 1000, &count, &error), 1);
    printer.join();
    EXPECT_GT(count, 0u);
    EXPECT_EQ(got[0], 0x55);
}

TEST(SerialRead, ALineWhoseOtherEndIsGoneFails)
{
    PrinterLine line;
    ASSERT_GE(line.device, 0);
    close(line.printer);
    line.printer = -1;
    unsigned char byte = 0;
    std::uint32_t count = 0;
    int error = 0;
    EXPECT_EQ(read_within(line.device, &byte, 1, 200, &count, &error), 0);
    EXPECT_EQ(error, EIO);
}

}  // namespace
