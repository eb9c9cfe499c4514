/*
 * Checks parseCommandLine through the values it returns: the configuration extension, the settings
 * of the options and the error text. A bad argument is reported in the error field, so good input
 * must leave that empty and each refused list must fill it.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace zolt {
namespace {

TEST(CommandLine, ConfigurationExtensionComesFromTheSwitchNotFromPaths) {
    // "/HFX1" loses its fourth character, and the first of two switches wins. "/tmp/station"
    // begins with a slash too, but it is the value of --data, so the extension stays ZLT.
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
    // In turn: an option without its value, a rate of zero, a rate that is no number, an unknown
    // option and a word that is no option.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--data"},
                                         {"--clock-rate", "0"},
                                         {"--clock-rate", "fast"},
                                         {"--bogus"},
                                         {"stray"}})
        EXPECT_NE(parseCommandLine(bad).error, "") << bad[0];
    EXPECT_TRUE(parseCommandLine({"--help"}).help);
}

}  // namespace
}  // namespace zolt
