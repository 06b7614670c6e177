// Identifiers shared by the resource module's templates and the program.
// Control numbers repeat across templates (each template is its own
// namespace), so every name carries the template it belongs to.
#ifndef VX318UT_RESOURCE_H
#define VX318UT_RESOURCE_H

// winuser.h defines RES_ICON as a resource type number. Taking the system
// headers in first and replacing that macro keeps RES_ICON the icon's name
// whichever header a source includes first.
#include <windows.h>
#undef RES_ICON

// Template, menu and icon names.
#define RES_MAIN          "MAIN"
#define RES_SELECT        "SELECT"
#define RES_SELECT_WIDE   L"SELECT"   // the wide dialog, whose list shows any name
#define RES_TAB1          "TAB1"
#define RES_TAB2          "TAB2"
#define RES_TAB3          "TAB3"
#define RES_TAB4          "TAB4"
#define RES_ABOUT         "ABOUT"
#define RES_INIT          "INIT"
#define RES_POWEROFF      "POWEROFF"
#define RES_CMDSYS        "CMDSYS"
#define RES_AUTOSLEEP     "AUTOSLEEP"
#define RES_AUTOSLEEP_OFF "AUTOSLEEP_OFF"
#define RES_POWERSAVE     "POWERSAVE"
#define RES_DEVNAME       "DEVNAME"
#define RES_PINCODE       "PINCODE"
#define RES_CONF          "CONF"
#define RES_DEVICEFIND    "DEVICEFIND"
#define RES_POPMENU       "POPMENU"
#define RES_ICON          "ICON"

// "MAIN", "SELECT", "CONF"
#define IDC_MAIN_TAB          1002
#define IDC_SELECT_QUEUES     1029
#define IDC_CONF_PIN          1036

// Progress bars of the progress dialogs.
#define IDC_PROGRESS_POWEROFF      1031
#define IDC_PROGRESS_AUTOSLEEP     1032
#define IDC_PROGRESS_POWERSAVE     1033
#define IDC_PROGRESS_AUTOSLEEP_OFF 1034
#define IDC_PROGRESS_DEVNAME       1037
#define IDC_PROGRESS_PINCODE       1038
#define IDC_PROGRESS_INIT          1039
#define IDC_PROGRESS_DEVICEFIND    1044
#define IDC_PROGRESS_CMDSYS        1045

// "TAB1": power-off time and command system.
#define IDC_P1_POWEROFF_READ   1003
#define IDC_P1_POWEROFF_SEND   1004
#define IDC_P1_POWEROFF_EDIT   1005
#define IDC_P1_POWEROFF_SPIN   1006
#define IDC_P1_POWEROFF_SHOW   1007
#define IDC_P1_CMDSYS_READ     1008
#define IDC_P1_CMDSYS_SEND     1009
#define IDC_P1_CMDSYS_COMBO    1042
#define IDC_P1_CMDSYS_SHOW     1043

// "TAB2": auto sleep, auto sleep off choice, power save.
#define IDC_P2_AUTOSLEEP_EDIT      1008
#define IDC_P2_AUTOSLEEP_SHOW      1009
#define IDC_P2_AUTOSLEEP_READ      1010
#define IDC_P2_AUTOSLEEP_SEND      1011
#define IDC_P2_AUTOSLEEP_SPIN      1012
#define IDC_P2_SLEEPOFF_READ       1015
#define IDC_P2_SLEEPOFF_SEND       1016
#define IDC_P2_SLEEPOFF_SHOW       1017
#define IDC_P2_SLEEPOFF_COMBO      1035
#define IDC_P2_POWERSAVE_COMBO     1018
#define IDC_P2_POWERSAVE_READ      1020
#define IDC_P2_POWERSAVE_SEND      1021
#define IDC_P2_POWERSAVE_SHOW      1022

// "TAB3": device name and PIN code.
#define IDC_P3_DEVNAME_SHOW    1019
#define IDC_P3_DEVNAME_EDIT    1020
#define IDC_P3_DEVNAME_READ    1021
#define IDC_P3_DEVNAME_SEND    1022
#define IDC_P3_PIN_SHOW        1023
#define IDC_P3_PIN_WITHOUT     1024
#define IDC_P3_PIN_WITH        1025
#define IDC_P3_PIN_READ        1026
#define IDC_P3_PIN_SEND        1027
#define IDC_P3_PIN_EDIT        1028

// "TAB4": discoverability and device address.
#define IDC_P4_FIND_READ       1029
#define IDC_P4_FIND_SEND       1030
#define IDC_P4_FIND_SHOW       1031
#define IDC_P4_FIND_COMBO      1041
#define IDC_P4_ADDRESS_READ    1048
#define IDC_P4_ADDRESS_SHOW    1049

// Commands of the main window; "POPMENU" carries them.
#define IDM_FACTORY_RESET 1030
#define IDM_ABOUT         40001
#define IDM_CLOSE         40002

// Strings.
#define IDS_TAB1                100
#define IDS_TAB2                101
#define IDS_TAB3                102
#define IDS_TAB4                103
#define IDS_POWERSAVE_2         1000
#define IDS_POWERSAVE_1         1001
#define IDS_POWERSAVE_0         1002
#define IDS_PIN_STATE_ON        1010
#define IDS_PIN_STATE_OFF       1011
#define IDS_FIND_0              1020
#define IDS_FIND_1              1021
#define IDS_CMDSYS_1            1030
#define IDS_CMDSYS_0            1031
#define IDS_CMDSYS_3            1032
#define IDS_PLACEHOLDER         1050
#define IDS_MAIN_TITLE          1100
#define IDS_ERR_OPEN            2000
#define IDS_ERR_READ_LINE       2002
#define IDS_ERR_PARSE_MODE      2003
#define IDS_ERR_WRITE_LINE      2004
#define IDS_ERR_READ_TIMEOUTS   2005
#define IDS_ERR_WRITE_TIMEOUTS  2007
#define IDS_ERR_MODEL           2006
#define IDS_ERR_STATUS          2011
#define IDS_ERR_POWEROFF_SET    2012
#define IDS_ERR_POWEROFF_READ   2013
#define IDS_ERR_POWEROFF_DIFF   2014
#define IDS_ERR_CMDSYS_SET      2015
#define IDS_ERR_CMDSYS_READ     2016
#define IDS_ERR_CMDSYS_DIFF     2017
#define IDS_ERR_AUTOSLEEP_SET   2018
#define IDS_ERR_AUTOSLEEP_READ  2019
#define IDS_ERR_AUTOSLEEP_DIFF  2020
#define IDS_ERR_SLEEPOFF_SET    2021
#define IDS_ERR_SLEEPOFF_READ   2022
#define IDS_ERR_SLEEPOFF_DIFF   2023
#define IDS_ERR_POWERSAVE_SET   2024
#define IDS_ERR_POWERSAVE_READ  2025
#define IDS_ERR_POWERSAVE_DIFF  2026
#define IDS_ERR_DEVNAME_SET     2027
#define IDS_ERR_DEVNAME_READ    2028
#define IDS_ERR_DEVNAME_DIFF    2029
#define IDS_ERR_PINCODE_SET     2030
#define IDS_ERR_PINCODE_READ    2031
#define IDS_ERR_PINCODE_DIFF    2032
#define IDS_ERR_RESET           2034
#define IDS_RESET_UNANSWERED    2035   // nothing answered the read after a reset
#define IDS_READ_FAILED         2100
#define IDS_READ_UNSUPPORTED    2101
#define IDS_NO_PORT_LIBRARY     2102   // a USB queue, and tgfilo.dll nowhere it may load from
#define IDS_RESET_UNSUPPORTED   2103
#define IDS_QUEUE_LIST_FAILED   2109   // the spooler could not list its queues
#define IDS_NO_DRIVER_KEY       2200
#define IDS_DEVNAME_BAD_CHAR    2201
#define IDS_DEVNAME_BAD_LENGTH  2202
#define IDS_PIN_BAD_CHAR        2203
#define IDS_PIN_MISMATCH        2205
#define IDS_PIN_BAD_LENGTH      2206
#define IDS_NUMBER_RANGE        2207   // a typed power-off or auto sleep number
#define IDS_PIN_CHOOSE          2208   // neither PIN state chosen
#define IDS_SLEEPOFF_FIRST      2300   // 2300 to 2308
#define IDS_CHANGE_DONE         2400
#define IDS_RESET_ASK           2401
#define IDS_RESET_DONE          2402
#define IDS_CHANGE_DONE_SERIAL  2403
#define IDS_RESET_DONE_SERIAL   2404
#define IDS_CHANGE_UNSAVED      2405   // a failure after the set command went out
#define IDS_CAPTION             2500
#define IDS_FIRMWARE_ASK        2600
#define IDS_RESET_STOPPED       2601
#define IDS_CHANGE_STOPPED      2602
#define IDS_PRINTER_BUSY        2603   // another run holds the queue's lock
#define IDS_LOCK_OTHER_USER     2620   // the lock's object is another account's
#define IDS_JOURNAL_UNWRITABLE  2621   // a COM queue's switch cannot be noted
#define IDS_LEFT_ON_FILE        2622   // a queue on FILE: that no run holds
#define IDS_WAIT_FOR_RUN        2623   // start-up: another run holds the queue on FILE:

#endif
