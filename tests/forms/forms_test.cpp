#include <gtest/gtest.h>

#include "forms/number_form.h"
#include "forms/text.h"

namespace zolt {
namespace {

TEST(Columns, ReadingPastTheEndReadsNothing) {
    std::string line = "N0CALL    151230";
    EXPECT_EQ(cols(line, 1, 10), "N0CALL    ");
    EXPECT_EQ(cols(line, 11, 16), "151230");
    EXPECT_EQ(cols(line, 15, 40), "30");
    EXPECT_EQ(cols(line, 17, 20), "");
    EXPECT_EQ(cols(line, 0, 2), "N0");  // a column before the first reads from the first
    EXPECT_EQ(cols(line, 5, 3), "");    // an empty range
    EXPECT_EQ(mid(line, 3, 0), "");
    EXPECT_EQ(right(line, 2), "30");
    EXPECT_EQ(right(line, 99), line);
}

TEST(Columns, WritingOverKeepsTheLength) {
    std::string line(12, ' ');
    putCols(line, 11, "ABCD");  // what falls past the end is dropped
    EXPECT_EQ(line, "          AB");
    putField(line, 1, 4, "XY");  // a field is padded to its width
    EXPECT_EQ(line, "XY        AB");
    putField(line, 1, 2, "LONGER");
    EXPECT_EQ(line, "LO        AB");
    putCols(line, 0, "123");  // column 0 is before the line: only "23" lands
    EXPECT_EQ(line, "23        AB");
    putCols(line, 40, "Z");
    EXPECT_EQ(line.size(), 12u);
}

TEST(Columns, FindGivesZeroWhenAbsent) {
    EXPECT_EQ(find("AB>CD:xy", '>', 1), 3);
    EXPECT_EQ(find("AB>CD:xy", '>', 4), 0);
    EXPECT_EQ(find("AB>CD:xy", ":x", 1), 6);
    EXPECT_EQ(find("AB", 'B', 99), 0);
    EXPECT_EQ(find("AB", 'A', -3), 1);
}

TEST(Texts, CaseAndBlanks) {
    EXPECT_EQ(upper("abz{Ä}"), "ABZ{Ä}");
    EXPECT_EQ(rtrim("  a b  "), "  a b");
    EXPECT_EQ(ltrim("  a b  "), "a b  ");
    EXPECT_EQ(rtrim("   "), "");
    EXPECT_EQ(padTo("abc", 5), "abc  ");
    EXPECT_EQ(padTo("abcdef", 3), "abc");
}

TEST(NumberForm, PrintForm) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {64, " 64 "},
        {-20.5, "-20.5 "},
        {0.5, " .5 "},
        {-0.25, "-.25 "},
        {0, " 0 "},
        {-0.0, " 0 "},
        {8192, " 8192 "},
        {1234567, " 1234567 "},
        {38.98f, " 38.98 "},
        {-76.48f, "-76.48 "},
        {0.125, " .125 "},
        {1e-3, " .001 "},
        {123456789, " 1.234568E+08 "},
    };
    for (const auto& c : cases) EXPECT_EQ(numText(c.value), c.text) << c.value;
    EXPECT_EQ(strNum(-5), "-5");
    EXPECT_EQ(inZone("ab").size(), 14u);
    EXPECT_EQ(inZone(std::string(15, 'x')).size(), 28u);
}

TEST(NumberForm, ValueOfTakesTheLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"  42abc", 42}, {"-3.5", -3.5}, {".5", 0.5}, {"+7", 7},   {"abc", 0},   {"", 0},
        {"-", 0},        {"1.5E2", 150}, {"2E", 2},   {"3D1", 30}, {"1e999", 0}, {" 0012", 12},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(valueOf(c.text), c.value) << c.text;
}

TEST(NumberForm, IntegerParts) {
    EXPECT_EQ(basicInt(-2.5), -3);
    EXPECT_EQ(basicInt(2.9), 2);
    EXPECT_EQ(roundEven(2.5), 2);
    EXPECT_EQ(roundEven(3.5), 4);
    EXPECT_EQ(roundEven(-2.5), -2);
    EXPECT_EQ(zeroPad(7, 2), "07");
}

}  // namespace
}  // namespace zolt
