// The console's command line: options wherever they stand, values after a
// space or "=", "--", and the refusals, which never repeat a secret.
#include <gtest/gtest.h>

#include "console/options.h"

namespace {

// Runs whole command lines through parse_options and compares what it fills in, or the text it
// returns, with tables of expected results. An empty return means the line was accepted; any other
// text is the refusal itself. split cuts each row at single spaces and knows no quoting, and each
// row gets a fresh Options so that nothing carries over. Whether a command takes an option is a
// second step: check_options_for runs on Options that parse_options has already filled.
std::vector<std::string> split(const std::string &line)
{
    std::vector<std::string> words;
    size_t at = 0;
    while (at < line.size()) {
        const size_t end = line.find(' ', at);
        words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        // After the last word the position becomes the line's size, which ends the loop; otherwise
        // it moves past one space. Two spaces in a row would give an empty word, a space at the
        // very end gives none.
        at = end == std::string::npos ? line.size() : end + 1;
    }
    return words;
}

struct Accepted {
    const char *line;
    const char *words;  // joined by "|"
    // The rows fill these six flags by position, so reordering them changes what every row expects
    // without a compile error.
    bool json, quiet, dry_run, all, with_name, backup_given;
    const char *backup;
    unsigned wait;
};

TEST(Options, AcceptedLinesGiveTheirWordsAndOptions)
{
    // Rows without --wait expect 30, the default. In "--backup=C:\b k" the space ends the value at
    // C:\b and k becomes a word of its own. After "--" even --json is a word, so its flag stays
    // false.
    const Accepted cases[] = {
        {"get Q", "get|Q", false, false, false, false, false, false, "", 30},
        {"--json get Q --quiet", "get|Q", true, true, false, false, false, false, "", 30},
        {"apply p.json Q --backup C:\\bk --dry-run", "apply|p.json|Q", false, false, true, false, false, true, "C:\\bk", 30},
        {"apply p.json --backup=C:\\b k --all", "apply|p.json|k", false, false, false, true, false, true, "C:\\b", 30},
        {"get Q --wait 1", "get|Q", false, false, false, false, false, false, "", 1},
        {"get Q --wait=0", "get|Q", false, false, false, false, false, false, "", 0},
        {"get Q --wait=86400", "get|Q", false, false, false, false, false, false, "", 86400},
        {"save Q f --with-name", "save|Q|f", false, false, false, false, true, false, "", 30},
        {"get -- -Q --json", "get|-Q|--json", false, false, false, false, false, false, "", 30},
    };
    for (const Accepted &c : cases) {
        SCOPED_TRACE(c.line);
        Options o;
        // A refused line ends the test here, before fields of a half-read command line are
        // compared.
        ASSERT_EQ(parse_options(split(c.line), &o), "");
        std::string words;
        for (const std::string &w : o.words)
            words += (words.empty() ? "" : "|") + w;
        EXPECT_EQ(words, c.words);
        EXPECT_EQ(o.json, c.json);
        EXPECT_EQ(o.quiet, c.quiet);
        EXPECT_EQ(o.dry_run, c.dry_run);
        EXPECT_EQ(o.all, c.all);
        EXPECT_EQ(o.with_name, c.with_name);
        EXPECT_EQ(o.backup_given, c.backup_given);
        EXPECT_EQ(o.backup, c.backup);
        EXPECT_EQ(o.wait_seconds, c.wait);
    }
}

TEST(Options, HelpAndVersionInEveryForm)
{
    for (const char *line : {"--help", "-h", "/?", "get --help"}) {
        Options o;
        ASSERT_EQ(parse_options(split(line), &o), "");
        EXPECT_TRUE(o.help) << line;
    }
    Options o;
    ASSERT_EQ(parse_options(split("--version"), &o), "");
    EXPECT_TRUE(o.version);
}

TEST(Options, RefusalsNameTheOptionAndNeverWhatFollowsItsEquals)
{
    const struct {
        const char *line;
        const char *message;
    } cases[] = {
        {"get Q --fast", "unknown option --fast"},
        {"set Q pin=on --pin=Zx81Qy", "unknown option --pin"},
        {"get Q --wait", "--wait needs a value"},
        {"get Q --wait=-1", "--wait needs a whole number of seconds from 0 to 86400"},
        {"get Q --wait 86401", "--wait needs a whole number of seconds from 0 to 86400"},
        {"get Q --wait 1.5", "--wait needs a whole number of seconds from 0 to 86400"},
        {"get Q --wait=", "--wait needs a whole number of seconds from 0 to 86400"},
        {"apply p Q --backup", "--backup needs a value"},
        {"apply p Q --backup --json", "--backup needs a value"},
        {"get Q --wait --quiet", "--wait needs a value"},
        {"apply p Q --backup=", "--backup needs a folder"},
        {"get --all --address 00:1B:2C:3D:4E", "--address needs a device address such as 00:1B:2C:3D:4E:5F"},
        {"get --all --address 00-1B-2C-3D-4E-5F", "--address needs a device address such as 00:1B:2C:3D:4E:5F"},
        {"get --all --address 00:1B:2C:3D:4E:5G", "--address needs a device address such as 00:1B:2C:3D:4E:5F"},
        {"get --all --name a --name b", "--name is given once"},
        {"get --all --jobs 0", "--jobs needs a whole number of printers from 1 to 999"},
        {"get --all --jobs 1000", "--jobs needs a whole number of printers from 1 to 999"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        Options o;
        EXPECT_EQ(parse_options(split(c.line), &o), c.message);
    }
}

TEST(Options, AnOptionGivenToACommandThatTakesNoneOfItIsRefused)
{
    const struct {
        const char *line;
        const char *message;
    } cases[] = {
        {"list --all", "--all is for get, diff, apply and inventory, and for save and set with --address or --name"},
        {"set Q poweroff=1 --all", "--all is for get, diff, apply and inventory, and for save and set with --address or --name"},
        {"set poweroff=1 --all --address 00:1b:2c:3d:4e:5f", ""},
        {"save f --all --name Front", ""},
        {"inventory --all --csv --jobs 4", ""},
        {"list --address 00:1B:2C:3D:4E:5F", "--address and --name are for get, set, apply, diff, save and inventory"},
        {"reset Q --yes --name Front", "--address and --name are for get, set, apply, diff, save and inventory"},
        {"get Q --csv", "--csv is for inventory"},
        {"inventory Q --csv --json", "--csv and --json cannot both be given"},
        {"set Q poweroff=1 --jobs 2", "--jobs is for get, diff, apply and inventory"},
        {"diff Q f --any-printer", "--any-printer is for apply"},
        {"diff Q f --dry-run", "--dry-run is for apply"},
        {"get Q --backup d", "--backup is for apply"},
        {"apply f Q --with-name", "--with-name is for save"},
        {"apply f --all --dry-run --backup d", ""},
        {"save Q f --with-name", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        Options o;
        ASSERT_EQ(parse_options(split(c.line), &o), "");
        EXPECT_EQ(check_options_for(o), c.message);
    }
}

TEST(Options, AddressesAreKeptInUpperCaseInTheirOrder)
{
    Options o;
    ASSERT_EQ(parse_options(split("get --all --address 0a:0b:0c:0d:0e:ff --address=00:1B:2C:3D:4E:5F --jobs 3"), &o), "");
    EXPECT_EQ(o.addresses, (std::vector<std::string>{"0A:0B:0C:0D:0E:FF", "00:1B:2C:3D:4E:5F"}));
    EXPECT_EQ(o.jobs, 3u);
    EXPECT_TRUE(selects_printers(o));
}

}  // namespace
