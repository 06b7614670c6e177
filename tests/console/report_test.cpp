// The run's report once interrupted: one object, written at once, and
// nothing more from either thread. The report is the process's own, so
// this is its only test here.
#include <gtest/gtest.h>
#include <io.h>
#include <stdio.h>

#include <string>

#include <nlohmann/json.hpp>

#include "console/report.h"

namespace {

// Standard output into a file while it lives; what was written, after.
class CapturedOutput {
public:
    CapturedOutput()
    {
        fflush(stdout);
        file_ = tmpfile();
        saved_ = _dup(1);
        if (file_)
            _dup2(_fileno(file_), 1);
    }
    ~CapturedOutput()
    {
        restore();
        if (file_)
            fclose(file_);
    }
    CapturedOutput(const CapturedOutput &) = delete;
    CapturedOutput &operator=(const CapturedOutput &) = delete;

    std::string text()
    {
        restore();
        std::string written;
        if (!file_)
            return written;
        rewind(file_);
        char buffer[4096];
        size_t got = 0;
        while ((got = fread(buffer, 1, sizeof buffer, file_)) > 0)
            written.append(buffer, got);
        return written;
    }

private:
    void restore()
    {
        fflush(stdout);
        if (saved_ >= 0) {
            _dup2(saved_, 1);
            _close(saved_);
            saved_ = -1;
        }
    }
    FILE *file_ = nullptr;
    int saved_ = -1;
};

TEST(Report, InterruptionWritesTheOneObjectAndNothingFollows)
{
    CapturedOutput output;
    report_start(true, true);
    report_command("apply");
    report_printer("VX-318 USB", EXIT_DONE, "", {{"changed", {"poweroff"}}});
    int code = 0;
    ASSERT_EQ(report_interrupted("Ctrl+C", &code), 1);
    EXPECT_EQ(code, 4);
    // The main thread goes on for a moment; the handler may come again.
    report_printer("VX-318 COM", EXIT_BUSY, "queue \"VX-318 COM\" is busy", nlohmann::json::object());
    report_line("poweroff=5");
    report_failure(EXIT_USAGE, "late");
    int again = 0;
    EXPECT_EQ(report_interrupted("Ctrl+Break", &again), 0);
    EXPECT_EQ(again, 4);
    EXPECT_EQ(report_end(), 4);
    // After the report the program still ends with the code it gives.
    int after_end = 0;
    EXPECT_EQ(report_interrupted("Ctrl+C", &after_end), 0);
    EXPECT_EQ(after_end, 4);
    const std::string written = output.text();

    const nlohmann::json report = nlohmann::json::parse(written, nullptr, false);
    ASSERT_TRUE(report.is_object()) << written;
    EXPECT_EQ(report["command"], "apply");
    EXPECT_EQ(report["exit_code"], 4);
    EXPECT_EQ(report["error"], "interrupted: Ctrl+C");
    ASSERT_EQ(report["printers"].size(), 1u) << written;
    EXPECT_EQ(report["printers"][0]["queue"], "VX-318 USB");
    EXPECT_EQ(report["printers"][0]["changed"], nlohmann::json::array({"poweroff"}));
}

}  // namespace
