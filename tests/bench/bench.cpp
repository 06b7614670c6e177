// Figures of the real program against the simulated printer, on a USB, a
// TGCOM and a COM queue, printed at the end as one table: each figure's
// median with the least and the most of its samples, its floor, and the
// ratio of the median to the floor. Everything is timed here, inside one
// Windows process, with the program started by CreateProcess and worked
// through its windows.
//
// A floor is what no program could avoid. The printer's link: the bytes on
// the wire at the line's speed (10 bits a byte at 115200 baud on serial, 8
// at USB full speed's 12 Mbit/s), and the waits the change protocol
// mandates. Wine's: the floor dialog program (floor_dialog.cpp), which
// loads the same system modules, shows a tab control and paints once. On
// USB the link is the fair one: the floor program's exchange of the same
// bytes through the port library stand-in and the simulator
// (floor_exchange.h), which is what any program pays for them there.
//
//   launch to a filled window   the floor program's launch, plus the
//                               opening read's link
//   launch phases               the floor program's start-up and show for
//                               the first two, the link for the read
//   opening read, read button   their link; a read button's on USB is the
//                               floor program's own Read button, clicked
//                               the same way, replaying the same bytes and
//                               writing the same text into its display
//   change                      its link and mandated waits, and after
//                               "CONF" the floor program's cost of a second
//                               dialog
//   change over its floor       what the change spends beyond its floor,
//                               and where: before its first byte on the
//                               wire and after its last
//   CPU, peak memory            the floor program's
//
// It checks only that each operation did its work. scripts/bench.sh runs it;
// --gtest_filter='*Launches*' gives the launch figures alone.
#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "tests/bench/floor_dialog.h"
#include "tests/app/e2e_support.h"
#include "tests/settings/page_e2e.h"

using namespace page_e2e;

namespace {

// The table's names of PORTS, in its order.
const char *const PORT_NAMES[3] = {"USB", "TGCOM", "COM"};

// Samples per figure; changes take seconds each, so they get fewer.
int samples(const char *variable, int fallback)
{
    const char *value = std::getenv(variable);
    const int n = value ? std::atoi(value) : 0;
    return n > 0 ? n : fallback;
}
int quick_samples() { return samples("VX318_BENCH_SAMPLES", 5); }
int change_samples() { return samples("VX318_BENCH_CHANGE_SAMPLES", 3); }

double now_ms()
{
    static const LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return 1000.0 * static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Whole numbers, but two significant digits under 10: a USB link's floor
// is a small fraction of a millisecond.
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, value > 0 && value < 10 ? "%.2g" : "%.0f", value);
    return text;
}

// User and kernel time of a process, in ms.
double cpu_ms(HANDLE process)
{
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user))
        return 0;
    const auto ms = [](const FILETIME &t) {
        return static_cast<double>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000.0;
    };
    return ms(kernel) + ms(user);
}

double peak_kb(HANDLE process)
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process, &counters, sizeof counters))
        return 0;
    return static_cast<double>(counters.PeakWorkingSetSize) / 1024.0;
}

// ---- the table -----------------------------------------------------------------

struct Cell {
    std::vector<double> values;
    std::vector<double> floors;
};

struct Row {
    std::string figure;
    std::string unit;
    std::map<std::string, Cell> cells;   // by port
};

std::vector<Row> &table()
{
    static std::vector<Row> rows;
    return rows;
}

void record(const std::string &figure, const char *unit, const char *port, double value, double floor)
{
    std::vector<Row> &rows = table();
    auto row = std::find_if(rows.begin(), rows.end(), [&](const Row &r) { return r.figure == figure; });
    if (row == rows.end()) {
        rows.push_back({figure, unit, {}});
        row = rows.end() - 1;
    }
    Cell &cell = row->cells[port];
    cell.values.push_back(value);
    cell.floors.push_back(floor);
}

// "median (min-max) | floor | ratio"; the floor is its samples' median, as
// it may differ from one sample to the next with the bytes on the wire.
std::string cell_text(const Row &row, const char *port)
{
    auto found = row.cells.find(port);
    if (found == row.cells.end())
        return "| | | ";
    const std::vector<double> &values = found->second.values;
    const double value = median(values);
    const double floor = median(found->second.floors);
    const auto range = std::minmax_element(values.begin(), values.end());
    std::string text = "| " + number(value) + " (" + number(*range.first) + "-" + number(*range.second) + ") | "
                       + number(floor) + " | ";
    if (floor > 0) {
        char ratio[32];
        std::snprintf(ratio, sizeof ratio, value / floor < 100 ? "%.2f " : "%.0f ", value / floor);
        text += ratio;
    } else {
        text += "- ";
    }
    return text;
}

class PrintTable : public ::testing::Environment {
public:
    void TearDown() override
    {
        std::printf("\nBENCH TABLE\n");
        std::printf("| figure | unit | USB median (min-max) | floor | ratio | TGCOM median (min-max) | floor "
                    "| ratio | COM median (min-max) | floor | ratio |\n");
        std::printf("|---|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|\n");
        for (const Row &row : table()) {
            std::string line = "| " + row.figure + " | " + row.unit + " ";
            for (const char *port : PORT_NAMES)
                line += cell_text(row, port);
            std::printf("%s|\n", line.c_str());
        }
        std::printf("END BENCH TABLE\n");
        std::fflush(stdout);
    }
};

const ::testing::Environment *const PRINT_TABLE = ::testing::AddGlobalTestEnvironment(new PrintTable);

// ---- Wine's floor ------------------------------------------------------------------

// How often the bench looks at a window it waits for. Under Wine every look
// costs the program that owns the window some CPU, so CPU figures are taken
// with looks far apart.
const DWORD TIMING_POLL_MS = 2;
const DWORD CPU_POLL_MS = 250;
const DWORD IDLE_MS = 3000;

struct Floor {
    double launch_ms = 0;
    double window_ms = 0;          // from the start to its dialog made
    double second_dialog_ms = 0;   // from closing one dialog to the next shown
    double peak_kb = 0;
    double cpu_ms_per_s = 0;       // looked at every CPU_POLL_MS
};

struct WindowSearch {
    DWORD pid;
    std::vector<HWND> found;
};

// A named callback, not a lambda: on x86 EnumWindows calls it stdcall.
BOOL CALLBACK note_window_of_pid(HWND window, LPARAM param)
{
    WindowSearch &s = *reinterpret_cast<WindowSearch *>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == s.pid)
        s.found.push_back(window);
    return TRUE;
}

// The top-level windows of PID, hidden ones too: a dialog is made hidden
// and shown once its WM_INITDIALOG has returned.
std::vector<HWND> made_windows(DWORD pid)
{
    WindowSearch search = {pid, {}};
    EnumWindows(note_window_of_pid, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND wait_shown(DWORD pid, const char *title, double since_ms)
{
    HWND shown = nullptr;
    while (!(shown = gd::find_window(pid, "#32770", title)) && now_ms() - since_ms < gd::WAIT_LONG)
        Sleep(TIMING_POLL_MS);
    return shown;
}

// One sample of the floor dialog program: its launch, its second dialog,
// and on the last sample its CPU while left alone and its peak memory. Its
// dialogs take their titles once painted.
void floor_sample(Floor &floor, std::vector<double> &launches, std::vector<double> &windows,
                  std::vector<double> &seconds, bool last)
{
    gd::App app;
    double start = now_ms();
    ASSERT_TRUE(app.start(gd::bin_dir() + "\\floor_dialog.exe", "twice"));
    while (made_windows(app.pid()).empty() && now_ms() - start < gd::WAIT_LONG)
        Sleep(TIMING_POLL_MS);
    windows.push_back(now_ms() - start);
    HWND first = wait_shown(app.pid(), "Bench 1", start);
    ASSERT_NE(first, nullptr) << "the floor dialog did not show";
    launches.push_back(now_ms() - start);
    if (last) {
        const double cpu_before = cpu_ms(app.process());
        for (DWORD waited = 0; waited < IDLE_MS; waited += CPU_POLL_MS) {
            Sleep(CPU_POLL_MS);
            EXPECT_TRUE(IsWindowVisible(first));
        }
        floor.cpu_ms_per_s = 1000.0 * (cpu_ms(app.process()) - cpu_before) / IDLE_MS;
    }
    start = now_ms();
    ASSERT_TRUE(gd::click(gd::control(first, IDOK)));
    ASSERT_NE(wait_shown(app.pid(), "Bench 2", start), nullptr) << "no second dialog";
    seconds.push_back(now_ms() - start);
    if (last)
        floor.peak_kb = peak_kb(app.process());
    app.kill();
}

const Floor &floor_dialog()
{
    static Floor floor;
    static bool measured = false;
    if (measured)
        return floor;
    measured = true;
    std::vector<double> launches, windows, seconds;
    for (int i = 0; i < quick_samples(); ++i)
        floor_sample(floor, launches, windows, seconds, i + 1 == quick_samples());
    floor.launch_ms = median(launches);
    floor.window_ms = median(windows);
    floor.second_dialog_ms = median(seconds);
    return floor;
}

// ---- the printer's link ------------------------------------------------------------

// Bits a second, and bits a byte: start and stop bit on serial.
const double SERIAL_BAUD = 115200;
const double SERIAL_BITS = 10;
const double USB_FULL_SPEED = 12000000;
const double USB_BITS = 8;

// What the link itself needs: every byte, each way, at the line's speed.
double line_floor_ms(const std::vector<WireChunk> &log, bool usb)
{
    size_t bytes = 0;
    for (const WireChunk &chunk : log)
        bytes += chunk.bytes.size();
    return 1000.0 * static_cast<double>(bytes) * (usb ? USB_BITS / USB_FULL_SPEED : SERIAL_BITS / SERIAL_BAUD);
}

// The floor program's script of LOG's exchange: each run of bytes to the
// printer one write, each run of bytes from it one read of them all.
std::string exchange_script(const std::vector<WireChunk> &log)
{
    std::string script;
    bool writing = false;
    size_t reading = 0;
    const auto end_read = [&] {
        if (reading)
            script += " R" + std::to_string(reading);
        reading = 0;
    };
    for (const WireChunk &chunk : log) {
        if (chunk.to_printer) {
            end_read();
            script += writing ? "" : " W";
            script += sim_hex(chunk.bytes);
        } else {
            reading += chunk.bytes.size();
        }
        writing = chunk.to_printer;
    }
    end_read();
    return script;
}

// The same bytes through the port library stand-in and the simulator, by
// the floor program: what no program can spend less on over USB. Its own
// traffic leaves the wire log as it was.
double fair_usb_floor_ms(const std::vector<WireChunk> &log)
{
    gd::App exchange;
    DWORD us = 0;
    EXPECT_TRUE(exchange.start(gd::bin_dir() + "\\floor_dialog.exe", "exchange" + exchange_script(log)));
    EXPECT_TRUE(exchange.wait_exit(gd::WAIT_LONG, &us));
    EXPECT_NE(us, static_cast<DWORD>(-1)) << "the floor program's exchange failed";
    return us == static_cast<DWORD>(-1) ? 0 : us / 1000.0;
}

// The fair floor of a read button on USB: the floor program's Read button,
// sent the click as the program's is, replays LOG's exchange and writes
// TEXT into its display. Its second click is timed: the program's clicks
// before it have warmed what a first click costs.
double fair_usb_read_floor_ms(const std::vector<WireChunk> &log, const std::string &text)
{
    gd::App floor;
    const double start = now_ms();
    EXPECT_TRUE(floor.start(gd::bin_dir() + "\\floor_dialog.exe",
                            "click " + sim_hex(std::vector<unsigned char>(text.begin(), text.end()))
                                + exchange_script(log)));
    const HWND dialog = wait_shown(floor.pid(), "Bench 1", start);
    EXPECT_NE(dialog, nullptr) << "the floor program's read dialog did not show";
    if (!dialog)
        return 0;
    const HWND button = gd::control(dialog, IDC_FLOOR_READ_BUTTON), display = gd::control(dialog, IDC_FLOOR_SHOW);
    double click_ms = 0;
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(gd::set_text(display, "-"));
        DWORD_PTR answer = 0;
        const double click_start = now_ms();
        EXPECT_TRUE(SendMessageTimeoutA(button, BM_CLICK, 0, 0, SMTO_NORMAL, gd::WAIT_LONG, &answer));
        click_ms = now_ms() - click_start;
        EXPECT_EQ(gd::text(display), text) << "the floor program's exchange failed";
    }
    floor.kill();
    return click_ms;
}

// The link's floor of an exchange that can be replayed (reads only): the
// fair one on USB.
double link_floor_ms(const std::vector<WireChunk> &log, bool usb)
{
    return usb ? fair_usb_floor_ms(log) : line_floor_ms(log, usb);
}

// How long the program talked with the printer: its first byte to its last
// on the wire.
double talk_ms(const std::vector<WireChunk> &log)
{
    if (log.empty())
        return 0;
    return static_cast<double>(log.back().time_ms - log.front().time_ms);
}

// ---- the program's reads and changes ------------------------------------------------

struct ReadCase {
    const char *name;
    int page, button, display;
};

const ReadCase READS[] = {
    {"power-off time", 0, IDC_P1_POWEROFF_READ, IDC_P1_POWEROFF_SHOW},
    {"command system", 0, IDC_P1_CMDSYS_READ, IDC_P1_CMDSYS_SHOW},
    {"auto sleep", 1, IDC_P2_AUTOSLEEP_READ, IDC_P2_AUTOSLEEP_SHOW},
    {"auto sleep off", 1, IDC_P2_SLEEPOFF_READ, IDC_P2_SLEEPOFF_SHOW},
    {"power save", 1, IDC_P2_POWERSAVE_READ, IDC_P2_POWERSAVE_SHOW},
    {"device name", 2, IDC_P3_DEVNAME_READ, IDC_P3_DEVNAME_SHOW},
    {"PIN state", 2, IDC_P3_PIN_READ, IDC_P3_PIN_SHOW},
    {"discoverability", 3, IDC_P4_FIND_READ, IDC_P4_FIND_SHOW},
    {"device address", 3, IDC_P4_ADDRESS_READ, IDC_P4_ADDRESS_SHOW},
};

enum InputKind { NONE, TYPED, CHOSEN, CLICKED };

// What the user puts in before pressing Send. Each sample types the other
// of two texts, or chooses another entry than the one shown, so that every
// change is a real one.
struct Input {
    InputKind kind;
    int control;
    const char *texts[2];
};

struct ChangeCase {
    const char *name;
    int page;
    Input first, second;
    int send, progress;
    bool conf;               // "CONF" asks for the second input again
    long usb_waits, serial_waits;
    const char *sim_key;     // what the printer holds otherwise after it, or null
};

const ChangeCase CHANGES[] = {
    {"power-off time", 0, {TYPED, IDC_P1_POWEROFF_EDIT, {"9", "10"}}, {},
     IDC_P1_POWEROFF_SEND, IDC_PROGRESS_POWEROFF, false, 500 + 500, 1500 + 500, "poweroff"},
    {"command system", 0, {CHOSEN, IDC_P1_CMDSYS_COMBO, {}}, {},
     IDC_P1_CMDSYS_SEND, IDC_PROGRESS_CMDSYS, false, 500 + 500, 500, "cmdsys"},
    {"auto sleep", 1, {TYPED, IDC_P2_AUTOSLEEP_EDIT, {"9", "10"}}, {},
     IDC_P2_AUTOSLEEP_SEND, IDC_PROGRESS_AUTOSLEEP, false, 500 + 3000, 1500 + 3000, "autosleep"},
    {"auto sleep off", 1, {CHOSEN, IDC_P2_SLEEPOFF_COMBO, {}}, {},
     IDC_P2_SLEEPOFF_SEND, IDC_PROGRESS_AUTOSLEEP_OFF, false, 500 + 3000, 1500 + 1500 + 3000, "autosleep_off"},
    {"power save", 1, {CHOSEN, IDC_P2_POWERSAVE_COMBO, {}}, {},
     IDC_P2_POWERSAVE_SEND, IDC_PROGRESS_POWERSAVE, false, 500 + 3000, 1500 + 1500 + 3000, "powersave"},
    {"device name", 2, {TYPED, IDC_P3_DEVNAME_EDIT, {"Bench 1", "Bench 2"}}, {},
     IDC_P3_DEVNAME_SEND, IDC_PROGRESS_DEVNAME, false, 500 + 3000, 1500 + 1500 + 3000, "devname"},
    {"PIN state, without code", 2, {CLICKED, IDC_P3_PIN_WITHOUT, {}}, {},
     IDC_P3_PIN_SEND, IDC_PROGRESS_PINCODE, false, 500 + 3000, 1500 + 1500 + 3000, nullptr},
    {"PIN state and code", 2, {CLICKED, IDC_P3_PIN_WITH, {}}, {TYPED, IDC_P3_PIN_EDIT, {"2468", "1357"}},
     IDC_P3_PIN_SEND, IDC_PROGRESS_PINCODE, true, 500 + 500 + 3000, 1500 + 1500 + 1500 + 3000, "pincode"},
    {"discoverability", 3, {CHOSEN, IDC_P4_FIND_COMBO, {}}, {},
     IDC_P4_FIND_SEND, IDC_PROGRESS_DEVICEFIND, false, 500 + 3000, 1500 + 1500 + 3000 + 500, "devicefind"},
};

// When the bench first saw the launch's main window made, and shown, in
// ms from the start.
struct LaunchMarks {
    double main_ms = 0;
    double shown_ms = 0;
};

class Bench : public PageTest, public ::testing::WithParamInterface<int> {
protected:
    const char *port() const { return PORT_NAMES[GetParam()]; }
    const PortCase &port_case() const { return PORTS[GetParam()]; }
    bool usb() const { return port_case().usb; }
    std::string figure(const char *what, const char *name) const { return std::string(what) + name; }

    // Marks the main window once made (hidden) and once shown.
    void watch_launch(LaunchMarks &marks, double start_ms)
    {
        if (marks.shown_ms)
            return;
        for (HWND top : made_windows(app_.pid())) {
            if (!e2e::is_main_window(top))
                continue;
            if (!marks.main_ms)
                marks.main_ms = now_ms() - start_ms;
            if (IsWindowVisible(top))
                marks.shown_ms = now_ms() - start_ms;
        }
    }

    // The launch phase by phase, each from the end of the one before: the
    // main window made (hidden), shown once its first page is made, the
    // first byte on the wire once it has painted, the last one, the window
    // seen filled. The wire log's clock starts when it was cleared, just
    // before the start.
    void record_phases(const Floor &floor, const LaunchMarks &marks, const std::vector<WireChunk> &log,
                       double filled_ms, double link)
    {
        const double first = static_cast<double>(log.front().time_ms);
        const double last = static_cast<double>(log.back().time_ms);
        record("launch phase: start-up to the main window made", "ms", port(), marks.main_ms, floor.window_ms);
        record("launch phase: the main window made, to shown", "ms", port(), marks.shown_ms - marks.main_ms, 0);
        record("launch phase: shown and painted, to the first byte", "ms", port(), first - marks.shown_ms,
               floor.launch_ms - floor.window_ms);
        record("launch phase: the opening read", "ms", port(), last - first, link);
        record("launch phase: the last byte to the filled window", "ms", port(), filled_ms - last, 0);
    }

    void launches()
    {
        const Floor &floor = floor_dialog();
        keep_opening_log_ = true;
        start_poll_ms_ = TIMING_POLL_MS;
        for (int i = 0; i < quick_samples(); ++i) {
            if (i > 0)
                app_.kill();
            ASSERT_TRUE(sim_log_clear());
            const double start_ms = now_ms();
            LaunchMarks marks;
            start_watch_ = [&] { watch_launch(marks, start_ms); };
            ASSERT_NO_FATAL_FAILURE(start(port_case().queue, 0));
            start_watch_ = nullptr;
            const double filled_ms = now_ms() - start_ms;
            const std::vector<WireChunk> log = sim_log();
            ASSERT_FALSE(log.empty()) << "no opening read";
            EXPECT_NE(shown(IDC_P1_POWEROFF_SHOW), resource_string(IDS_PLACEHOLDER));
            const double link = link_floor_ms(log, usb());
            record("launch to a filled main window", "ms", port(), filled_ms, floor.launch_ms + link);
            record("opening read with the printer", "ms", port(), talk_ms(log), link);
            record_phases(floor, marks, log, filled_ms, link);
        }
        const double cpu_before = cpu_ms(app_.process());
        for (DWORD waited = 0; waited < IDLE_MS; waited += CPU_POLL_MS) {
            Sleep(CPU_POLL_MS);
            EXPECT_TRUE(IsWindowVisible(main_window()));
        }
        record("CPU, main window idle", "ms/s", port(), 1000.0 * (cpu_ms(app_.process()) - cpu_before) / IDLE_MS,
               floor.cpu_ms_per_s);
    }

    // The click is sent, not posted: the button's handler, and with it the
    // read and the display's writing, has ended when the send returns, so
    // that a read far shorter than any poll is timed whole.
    void reads()
    {
        for (const ReadCase &r : READS) {
            show_page(r.page);
            for (int i = 0; i < quick_samples(); ++i) {
                ASSERT_TRUE(sim_log_clear());
                ASSERT_TRUE(gd::set_text(item(r.display), "-"));
                HWND button = item(r.button);
                ASSERT_TRUE(IsWindowVisible(button) && IsWindowEnabled(button)) << r.name;
                DWORD_PTR answer = 0;
                const double start_ms = now_ms();
                ASSERT_TRUE(SendMessageTimeoutA(button, BM_CLICK, 0, 0, SMTO_NORMAL, gd::WAIT_LONG, &answer))
                    << r.name;
                const double read_ms = now_ms() - start_ms;
                EXPECT_NE(shown(r.display), "-") << r.name;
                EXPECT_NE(shown(r.display), resource_string(IDS_PLACEHOLDER)) << r.name;
                const std::vector<WireChunk> log = sim_log();
                record(figure("read button: ", r.name), "ms", port(), read_ms,
                       usb() ? fair_usb_read_floor_ms(log, shown(r.display)) : line_floor_ms(log, false));
            }
        }
    }

    void put(const Input &input, int sample)
    {
        HWND control = item(input.control);
        switch (input.kind) {
        case TYPED:
            ASSERT_TRUE(gd::set_text(control, input.texts[sample % 2]));
            break;
        case CHOSEN:
            ASSERT_TRUE(gd::choose_combo_item(control, gd::combo_selection(control) == 0 ? 1 : 0));
            break;
        case CLICKED:
            ASSERT_TRUE(gd::click(control));
            ASSERT_TRUE(gd::wait_until([&] { return gd::is_checked(control) != 0; }, gd::WAIT_SHORT));
            break;
        case NONE:
            break;
        }
    }

    // Presses Send (and OK in "CONF"), then waits, looking every poll ms, for
    // the progress dialog to come and go: the time from the last press to
    // its end. *pressed_ms is when the last press came on the wire log's
    // clock, which starts at clear_ms.
    double run_change(const ChangeCase &c, int sample, DWORD poll, double clear_ms = 0, double *pressed_ms = nullptr)
    {
        double start_ms = now_ms();
        EXPECT_TRUE(gd::click(item(c.send)));
        if (c.conf) {
            HWND conf = wait_dialog_with(IDC_CONF_PIN);
            EXPECT_NE(conf, nullptr) << "no CONF";
            if (!conf)
                return 0;
            EXPECT_TRUE(gd::set_text(gd::control(conf, IDC_CONF_PIN), c.second.texts[sample % 2]));
            start_ms = now_ms();
            EXPECT_TRUE(gd::click(gd::control(conf, IDOK)));
        }
        HWND progress = nullptr;
        while (!(progress = find_dialog_with(c.progress)) && now_ms() - start_ms < gd::WAIT_LONG)
            Sleep(poll);
        EXPECT_NE(progress, nullptr) << "no progress dialog for " << c.name;
        while (progress && IsWindow(progress) && IsWindowVisible(progress) && now_ms() - start_ms < gd::WAIT_LONG)
            Sleep(poll);
        if (pressed_ms)
            *pressed_ms = start_ms - clear_ms;
        return now_ms() - start_ms;
    }

    // The change's information box, closed; and the printer holds the new
    // value.
    void expect_done(const ChangeCase &c, const std::string &before)
    {
        const Box box = wait_box();
        ASSERT_NE(box.window, nullptr) << c.name;
        EXPECT_TRUE(box.info.text == resource_string(IDS_CHANGE_DONE)
                    || box.info.text == resource_string(IDS_CHANGE_DONE_SERIAL))
            << c.name << ": " << box.info.text;
        close_box(box);
        if (c.sim_key) {
            EXPECT_NE(sim_get(c.sim_key), before) << c.name << " changed nothing";
        }
    }

    void changes()
    {
        const Floor &floor = floor_dialog();
        for (const ChangeCase &c : CHANGES) {
            show_page(c.page);
            for (int i = 0; i < change_samples(); ++i) {
                ASSERT_NO_FATAL_FAILURE(put(c.first, i));
                ASSERT_NO_FATAL_FAILURE(put(c.second, i));
                const std::string before = c.sim_key ? sim_get(c.sim_key) : "";
                ASSERT_TRUE(sim_log_clear());
                const double clear_ms = now_ms();
                double pressed_ms = 0;
                const double change_ms = run_change(c, i, TIMING_POLL_MS, clear_ms, &pressed_ms);
                const std::vector<WireChunk> log = sim_log();
                ASSERT_FALSE(log.empty()) << c.name << ": nothing on the wire";
                ASSERT_NO_FATAL_FAILURE(expect_done(c, before));
                double least = (usb() ? c.usb_waits : c.serial_waits) + line_floor_ms(log, usb());
                if (c.conf)
                    least += floor.second_dialog_ms;
                record(figure("change: ", c.name), "ms", port(), change_ms, least);
                record(figure("change over its floor: ", c.name), "ms", port(), change_ms - least, 0);
                // Where it is spent, over every change but the one after
                // "CONF", whose second dialog comes before its first byte.
                if (!c.conf) {
                    const double first = static_cast<double>(log.front().time_ms) - pressed_ms;
                    record("changes over their floor: the press to the first byte", "ms", port(), first, 0);
                    record("changes over their floor: from the first byte on", "ms", port(),
                           change_ms - first - least, 0);
                }
            }
        }
    }

    // The auto sleep change again, looked at rarely, for the CPU it takes.
    void cpu_of_a_change()
    {
        const Floor &floor = floor_dialog();
        const ChangeCase &c = CHANGES[2];
        show_page(c.page);
        for (int i = 0; i < change_samples(); ++i) {
            ASSERT_NO_FATAL_FAILURE(put(c.first, i + 1));
            const std::string before = sim_get(c.sim_key);
            const double cpu_before = cpu_ms(app_.process());
            const double change_ms = run_change(c, i, CPU_POLL_MS);
            const double cpu = cpu_ms(app_.process()) - cpu_before;
            ASSERT_NO_FATAL_FAILURE(expect_done(c, before));
            record(figure("CPU, change: ", c.name), "ms", port(), cpu, floor.cpu_ms_per_s * change_ms / 1000.0);
        }
        record("peak memory", "KB", port(), peak_kb(app_.process()), floor.peak_kb);
    }
};

TEST_P(Bench, Launches)
{
    ASSERT_NO_FATAL_FAILURE(launches());
}

TEST_P(Bench, Operations)
{
    ASSERT_NO_FATAL_FAILURE(start(port_case().queue, 0));
    ASSERT_NO_FATAL_FAILURE(reads());
    ASSERT_NO_FATAL_FAILURE(changes());
    ASSERT_NO_FATAL_FAILURE(cpu_of_a_change());
}

INSTANTIATE_TEST_SUITE_P(Port, Bench, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int> &info) { return std::string(PORT_NAMES[info.param]); });

}  // namespace
