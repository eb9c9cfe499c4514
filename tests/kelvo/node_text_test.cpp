/*
 * Checks the text layer under the node's settings: number parsing, the quoted comma list, the
 * one-line config format and the start-up switches. The list writer and splitter are tested first
 * because a config line has the same quoted form. Settings go out through configLine and come back
 * through parseConfigLine, which fills an error text when it refuses a line.
 */
#include "kelvo/node_text.h"

#include <gtest/gtest.h>

#include "kelvo/node_config.h"

namespace zolt::kelvo {
namespace {

TEST(NumberText, IntegerAnswers) {
    struct Case {
        const char* answer;
        bool ok;
        int value;
    };
    const Case cases[] = {{"", true, 0},       {"  12 ", true, 12}, {"-3", true, -3},
                          {"2.5", true, 2},    {"3.5", true, 4},    {"abc", false, 0},
                          {"12abc", false, 0}, {"99999", false, 0}, {"-", false, 0}};
    for (const auto& c : cases) {
        // -1 is no expected value in the table, so a successful parse that forgot to store its
        // result would show up. What a failed parse leaves in v is not checked.
        int v = -1;
        EXPECT_EQ(parseInteger(c.answer, v), c.ok) << c.answer;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.answer;
        }
    }
}

TEST(QuotedList, WritesAndReadsBack) {
    std::string line = quotedLine({std::string("COM1"), 56L, std::string("a,b"), -2L});
    // Texts are quoted and numbers are bare; the quotes keep the comma in "a,b" from splitting, so
    // four values come back as four fields.
    EXPECT_EQ(line, "\"COM1\",56,\"a,b\",-2");
    auto v = splitFields(line);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[2], "a,b");
    EXPECT_EQ(v[3], "-2");
    // A quote inside a text cannot break the line apart.
    EXPECT_EQ(splitFields(quotedLine({std::string("say \"hi\""), 1L})).size(), 2u);
    // The empty field between the two commas counts, and the unclosed quote still yields a last
    // field: 1, empty, x.
    EXPECT_EQ(splitFields(" 1 ,, \"x").size(), 3u);
}

TEST(NodeConfigFile, TheDocumentedLine) {
    NodeConfig c;
    c.tncComPort = "COM1";
    c.baudRate = "1200";
    c.latitude = "4903.50N";
    c.longitude = "07201.75W";
    c.tempAdjust = 56;
    c.statusMode = 2;
    c.logFileName = "WX.LOG";
    // Field order is part of the format. The baud rate is held as text, so it is quoted, while 56
    // and 2 are not.
    EXPECT_EQ(configLine(c), "\"COM1\",\"1200\",\"4903.50N\",\"07201.75W\",56,2,\"WX.LOG\"");
    NodeConfig back;
    std::string why;
    ASSERT_TRUE(parseConfigLine(configLine(c), back, why)) << why;
    EXPECT_EQ(back.stationPort(), "COM2");
    EXPECT_EQ(back.latitude, "4903.50N");
}

TEST(NodeConfigFile, UnusableLinesSayWhy) {
    // Each entry breaks one rule: too few fields, port, baud rate, a non-numeric adjustment, and a
    // path in the log name.
    const char* bad[] = {
        "\"COM1\",\"1200\"",
        "\"COM3\",\"1200\",\"4903.50N\",\"07201.75W\",56,2,\"WX.LOG\"",
        "\"COM1\",\"300\",\"4903.50N\",\"07201.75W\",56,2,\"WX.LOG\"",
        "\"COM1\",\"1200\",\"4903.50N\",\"07201.75W\",x,2,\"WX.LOG\"",
        "\"COM1\",\"1200\",\"4903.50N\",\"07201.75W\",56,2,\"..\\\\X.LOG\"",
    };
    for (const char* line : bad) {
        NodeConfig c;
        std::string why;
        EXPECT_FALSE(parseConfigLine(line, c, why)) << line;
        EXPECT_FALSE(why.empty());
    }
}

TEST(NodeConfigFile, SetUpAnswers) {
    EXPECT_TRUE(validLatitude("4903.50N"));
    EXPECT_TRUE(validLatitude("4903.50S"));
    EXPECT_FALSE(validLatitude("4903.5N"));
    EXPECT_FALSE(validLatitude("4903.50X"));
    EXPECT_FALSE(validLatitude("4903.50n"));
    EXPECT_TRUE(validLongitude("07201.75W"));
    EXPECT_FALSE(validLongitude("7201.75W"));
    // The given extension is replaced, and a base name is cut to eight characters: "verylongname"
    // becomes "verylong".
    EXPECT_EQ(logNameFromAnswer("weather.dat"), "weather.LOG");
    EXPECT_EQ(logNameFromAnswer("verylongname"), "verylong.LOG");
    EXPECT_EQ(logNameFromAnswer(""), "WX.LOG");
    EXPECT_EQ(logNameFromAnswer("a/b"), "a_b.LOG");
}

TEST(NodeConfigFile, CommandLineSwitches) {
    EXPECT_TRUE(switchesFrom("").longAnswer);
    EXPECT_EQ(switchesFrom("").speedFactor, 1.55f);
    // Pins single precision: a factor held as the double 1.55 would fail here.
    EXPECT_EQ(static_cast<double>(switchesFrom("").speedFactor), 1.5499999523162842);
    Switches s = switchesFrom("--headless x/short/kph");
    EXPECT_FALSE(s.longAnswer);
    EXPECT_EQ(s.speedFactor, 1.0f);
}

}  // namespace
}  // namespace zolt::kelvo
