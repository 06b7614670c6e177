/* A program that starts and ends, for the Linux bench's start figures:
 * built plain, a C program's start; built with -DWITH_CUPS and linked with
 * libcups, what loading libcups and the libraries it needs costs any
 * program, before it does anything; built so as C++, the same with the C++
 * runtime that the console loads too. The reference that cannot be taken
 * keeps the library linked whatever the linker's defaults.
 *
 *   start_nothing
 */
#ifdef WITH_CUPS
#include <cups/cups.h>
#endif

int main(int argc, char **argv)
{
    (void)argv;
#ifdef WITH_CUPS
    if (argc < 0)
        return (int)cupsLastError();
#endif
    return argc < 0;
}
