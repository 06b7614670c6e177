// Resource identifiers of the bench's floor dialog program.
#ifndef VX318UT_TESTS_BENCH_FLOOR_DIALOG_H
#define VX318UT_TESTS_BENCH_FLOOR_DIALOG_H

#define IDD_FLOOR      100
#define IDC_FLOOR_TAB  101

#endif
