// Resource identifiers of the bench's floor dialog program.
#ifndef VX318UT_TESTS_BENCH_FLOOR_DIALOG_H
#define VX318UT_TESTS_BENCH_FLOOR_DIALOG_H

#define IDD_FLOOR      100
#define IDC_FLOOR_TAB  101
#define IDD_FLOOR_READ 102
#define IDC_FLOOR_SHOW 103
#define IDC_FLOOR_READ_BUTTON 104

#endif
