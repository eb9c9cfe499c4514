/*
 * Checks parseCommandLine purely through the structure it returns: the chosen configuration
 * extension, the option values, and the error text, which is empty on success. Most checks run
 * from tables of argument lists, so a new case is usually one more row.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace zolt {
namespace {

// "/HFX1" shows the extension cut to three characters, and "/VHF" before "/OTH" that the first
// switch wins. "/tmp/station" also begins with a slash but is the value of --data, so the default
// "ZLT" remains.
TEST(CommandLine, ConfigurationExtensionComesFromTheSwitchNotFromPaths) {
    struct Case {
        std::vector<std::string> args;
        const char* ext;
    } cases[] = {
        {{}, "ZLT"},
        {{"/HF"}, "HF"},
        {{"/HFX1"}, "HFX"},
        {{"--data", "/tmp/station", "--com1", "/dev/ttyUSB0"}, "ZLT"},
        {{"--data", "/tmp/station", "/VHF", "/OTH"}, "VHF"},
    };
    for (const auto& c : cases) {
        CommandLine cl = parseCommandLine(c.args);
        EXPECT_EQ(cl.error, "");
        EXPECT_EQ(cl.cfgExtension, c.ext);
    }
}

TEST(CommandLine, OptionsAndTheirErrors) {
    // The values are only stored, so no port, script file or clock is needed here.
    CommandLine cl = parseCommandLine({"--headless", "--cga", "--com1", "sim", "--com2",
                                       "tcp:localhost:9000", "--script", "s.txt", "--clock-start",
                                       "2026-12-20 23:59:58", "--clock-rate", "10"});
    EXPECT_EQ(cl.error, "");
    EXPECT_TRUE(cl.headless);
    EXPECT_TRUE(cl.cga);
    EXPECT_EQ(cl.com1, "sim");
    EXPECT_EQ(cl.com2, "tcp:localhost:9000");
    EXPECT_EQ(cl.script, "s.txt");
    EXPECT_EQ(cl.clockStart, "2026-12-20 23:59:58");
    EXPECT_EQ(cl.clockRate, 10);
    // The first element names its type because the loop deduces the list's type from it; the bare
    // braces after it have none. The cases are a missing value, a zero rate, a rate that is no
    // number, an unknown option and a stray word.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--data"},
                                         {"--clock-rate", "0"},
                                         {"--clock-rate", "fast"},
                                         {"--bogus"},
                                         {"stray"}})
        EXPECT_NE(parseCommandLine(bad).error, "") << bad[0];
    EXPECT_TRUE(parseCommandLine({"--help"}).help);
}

// A refused value says what would be taken, limits included.
TEST(CommandLine, ClockValuesOutsideTheirLimitsAreRefusedNamingThem) {
    // Compared in full, so rewording a message in the parser means changing it here too.
    const std::string startForm =
        "--clock-start takes \"YYYY-MM-DD HH:MM:SS\", a date from 1980 to 2099";
    const std::string rateLimit = "--clock-rate needs a number above 0 and at most 10000";
    // Both sides of the limits are tried: 10000 passes and 20000 fails, 2099 passes and 2100
    // fails, 29 February passes in 2028 but not in 2027. "nan" needs its own row because every
    // ordering comparison with it is false, so a test for too low or too high would let it
    // through.
    struct Case {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--clock-rate", "10000"}, ""},
        {{"--clock-rate", "20000"}, rateLimit},
        {{"--clock-rate", "nan"}, rateLimit},
        {{"--clock-rate", "inf"}, rateLimit},
        {{"--clock-rate", "-1"}, rateLimit},
        {{"--clock-start", "2099-12-31 23:59:59"}, ""},
        {{"--clock-start", "2028-02-29 12:00:00"}, ""},
        {{"--clock-start", "99999-01-01 00:00:00"}, startForm},
        {{"--clock-start", "-2026-01-01 00:00:00"}, startForm},
        {{"--clock-start", "1979-12-31 23:59:59"}, startForm},
        {{"--clock-start", "2100-01-01 00:00:00"}, startForm},
        {{"--clock-start", "2027-02-29 12:00:00"}, startForm},
        {{"--clock-start", "2026-04-31 12:00:00"}, startForm},
        {{"--clock-start"}, "--clock-start needs a value"},
    };
    // The last argument labels a failure; back() needs each row to have at least one.
    for (const auto& c : cases) EXPECT_EQ(parseCommandLine(c.args).error, c.error) << c.args.back();
}

}  // namespace
}  // namespace zolt
