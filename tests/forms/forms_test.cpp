// The BASIC forms that the station, the weather node and the converter share.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "forms/clock_text.h"
#include "forms/fields.h"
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

// The writes in place against their plain forms (a padded copy, then written over), for any
// columns, widths and line lengths, and for texts that are a part of the line itself.
TEST(Columns, WritesInPlaceAreTheirPlainForms) {
    auto plainPad = [](std::string_view t, int w) {
        if (w <= 0) return std::string();
        std::string out(t.substr(0, std::min(t.size(), static_cast<size_t>(w))));
        out.resize(static_cast<size_t>(w), ' ');
        return out;
    };
    auto plainPutCols = [](std::string& line, int first, std::string text) {
        if (first < 1) {
            size_t skip = static_cast<size_t>(1 - first);
            if (skip >= text.size()) return;
            text.erase(0, skip);
            first = 1;
        }
        for (size_t i = 0; i < text.size() && first - 1 + i < line.size(); ++i)
            line[first - 1 + i] = text[i];
    };
    std::mt19937 rng(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int n = 0; n < 20000; ++n) {
        std::string line;
        for (int i = pick(0, 30); i > 0; --i) line += static_cast<char>('a' + pick(0, 25));
        std::string text;
        for (int i = pick(0, 12); i > 0; --i) text += static_cast<char>(pick(0, 3) ? 'A' + pick(0, 25) : ' ');
        // Now and then the text is a piece of the line itself.
        bool own = !line.empty() && pick(0, 3) == 0;
        int from = own ? pick(0, static_cast<int>(line.size()) - 1) : 0;
        std::string_view t = own ? std::string_view(line).substr(static_cast<size_t>(from),
                                                             static_cast<size_t>(pick(0, 12)))
                                 : std::string_view(text);
        std::string want = line, got = line, copy(t);
        int first = pick(-4, 34), last = first + pick(-2, 14);
        int width = pick(0, 1) ? static_cast<int>(line.size()) : pick(-1, 35);
        switch (n % 4) {
            case 0:
                if (last >= first) plainPutCols(want, first, plainPad(copy, last - first + 1));
                putField(got, first, last, own ? std::string_view(got).substr(static_cast<size_t>(from), t.size()) : t);
                break;
            case 1:
                plainPutCols(want, first, copy);
                putCols(got, first, own ? std::string_view(got).substr(static_cast<size_t>(from), t.size()) : t);
                break;
            case 2:
                want = plainPad(copy, width);
                assignPadded(got, own ? std::string_view(got).substr(static_cast<size_t>(from), t.size()) : t, width);
                break;
            default:
                want = plainPad(copy, width);
                got = padTo(t, width);
                ASSERT_EQ(trimmedLength(got), want.find_last_not_of(' ') + 1) << '"' << got << '"';
                ASSERT_EQ(rtrim(got), want.substr(0, want.find_last_not_of(' ') + 1));
        }
        ASSERT_EQ(got, want) << "case " << n % 4 << " line \"" << line << "\" text \"" << copy
                             << "\" first " << first << " last " << last << " width " << width;
    }
    // Runs of spaces longer than a word, with a last character at every place.
    for (size_t len = 0; len < 40; ++len)
        for (size_t at = 0; at <= len; ++at) {
            std::string s(len, ' ');
            if (at < len) s[at] = 'x';
            ASSERT_EQ(trimmedLength(s), at < len ? at + 1 : 0) << len << " " << at;
        }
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
        {15, " 15 "},
        {-3, "-3 "},
        {1.2, " 1.2 "},
        {12.5, " 12.5 "},
        {1.8, " 1.8 "},
        {0.1 + 0.2, " .3 "},  // seven digits, not the double's seventeen
        // Single-precision values, as the converter's backup numbers are.
        {38.98f, " 38.98 "},
        {1234567.8f, " 1234568 "},
        {99.0f, " 99 "},
        {-1.0f, "-1 "},
    };
    for (const auto& c : cases) EXPECT_EQ(numText(c.value), c.text) << c.value;
    EXPECT_EQ(strNum(-5), "-5");
    EXPECT_EQ(inZone("ab").size(), 14u);
    EXPECT_EQ(inZone(std::string(15, 'x')).size(), 28u);
    EXPECT_EQ(inZone(""), std::string(14, ' '));
    EXPECT_EQ(inZone(std::string(14, 'x')).size(), 14u);
}

TEST(NumberForm, PrintUsing) {
    struct Case {
        double value;
        int width, decimals;
        const char* text;
    } cases[] = {
        {5, 3, 0, "  5"},      {-5, 3, 0, " -5"},        {100, 3, 0, "100"},
        {1000, 3, 0, "%1000"}, {-100, 3, 0, "%-100"},    {0.5, 5, 2, " 0.50"},
        {12.3, 5, 2, "12.30"}, {123.4, 5, 2, "%123.40"}, {1e300, 3, 0, nullptr},
    };
    for (const auto& c : cases) {
        std::string text = printUsing(c.value, c.width, c.decimals);
        if (c.text)
            EXPECT_EQ(text, c.text) << c.value;
        else  // far too wide: printed in full all the same
            EXPECT_EQ(text.size(), 302u) << text;
    }
}

TEST(NumberForm, ValueOfTakesTheLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"  42abc", 42}, {"-3.5", -3.5}, {".5", 0.5},           {"+7", 7},  {"abc", 0},
        {"", 0},         {"-", 0},       {"1.5E2", 150},        {"2E", 2},  {"3D1", 30},
        {"1e999", 0},    {" 0012", 12},  {"  -12.5xyz", -12.5}, {"x12", 0}, {"\t7", 7},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(valueOf(c.text), c.value) << c.text;
}

TEST(NumberForm, ValueOfIsExactlyTheDecimalReadingOfTheText) {
    // Every digit count and decimal place a table line holds, and more than a double keeps.
    std::mt19937 rng(7);
    for (int n = 0; n < 20000; ++n) {
        int whole = static_cast<int>(rng() % 9), decimals = static_cast<int>(rng() % 10);
        if (n % 50 == 0) whole = 12;  // 16 digits and more: read the slow way
        std::string text = n % 3 == 0 ? "-" : "";
        for (int i = 0; i < whole; ++i) text += static_cast<char>('0' + rng() % 10);
        if (decimals > 0 || whole == 0) text += ".";
        for (int i = 0; i < decimals || (whole == 0 && i == 0); ++i)
            text += static_cast<char>('0' + rng() % 10);
        double want = std::strtod(text.c_str(), nullptr);
        ASSERT_EQ(valueOf(text + "N"), want) << text;
        ASSERT_EQ(std::signbit(valueOf(text)), std::signbit(want)) << text;
    }
}

TEST(NumberForm, IntegerParts) {
    EXPECT_EQ(basicInt(-2.5), -3);
    EXPECT_EQ(basicInt(2.9), 2);
    EXPECT_EQ(roundEven(2.5), 2);
    EXPECT_EQ(roundEven(3.5), 4);
    EXPECT_EQ(roundEven(-2.5), -2);
    // Far outside a long: its limit, never an undefined conversion.
    EXPECT_GT(roundEven(1e300), 9'000'000'000'000'000'000L);
    EXPECT_LT(roundEven(-1e300), -9'000'000'000'000'000'000L);
    EXPECT_EQ(roundEven(std::nan("")), 0);
    EXPECT_EQ(valueWithin(" 1e20", -90, 90), 90);
    EXPECT_EQ(valueWithin("-1e20", -90, 90), -90);
    EXPECT_EQ(valueWithin("12.5x", -90, 90), 12.5);
    EXPECT_EQ(zeroPad(7, 2), "07");
}

TEST(Fields, OneLine) {
    struct Case {
        const char* line;
        std::vector<std::string> fields;
    } cases[] = {
        {"", {""}},
        {"a,b", {"a", "b"}},
        {"  a , b", {"a ", "b"}},  // leading blanks only
        {"a,", {"a", ""}},
        {",,", {"", "", ""}},
        {"\"x, y\",2", {"x, y", "2"}},
        {"\"x\" junk,2", {"x", "2"}},  // after the closing quote up to the comma: no field
        {"1,\"open, to the end", {"1", "open, to the end"}},
        {" 1 ,, \"x", {"1 ", "", "x"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitFields(c.line), c.fields) << c.line;
        // nextField walks the same fields one at a time.
        std::string_view line = c.line;
        size_t pos = 0;
        for (const auto& f : c.fields) EXPECT_EQ(nextField(line, pos), f) << c.line;
        EXPECT_EQ(pos, line.size()) << c.line;
    }
    EXPECT_EQ(firstField("\"N0ABC\",1"), "N0ABC");
    size_t past = 99;
    EXPECT_EQ(nextField("ab", past), "");  // a position past the end reads nothing
}

TEST(Fields, AFileInSequence) {
    // Numbers across line ends, a comma before a line end, whole lines with their commas, CR LF
    // and LF alone, and reading past the end.
    FieldReader in("13,5\r\n7,\n a line, with a comma \r\n1.5E2,\"q\"\n");
    EXPECT_EQ(in.number(), 13);
    EXPECT_EQ(in.number(), 5);
    EXPECT_EQ(in.number(), 7);
    EXPECT_EQ(in.field(), "");  // the empty field after the comma, still on that line
    EXPECT_EQ(in.line(), " a line, with a comma ");
    EXPECT_EQ(in.number(), 150);
    EXPECT_EQ(in.field(), "q");
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(in.line(), "");
    EXPECT_EQ(in.number(), 0);
}

TEST(ClockTexts, Forms) {
    EXPECT_EQ(dateText(3, 7, 2024), "03-07-2024");
    EXPECT_EQ(timeText(9, 5, 0), "09:05:00");
    EXPECT_EQ(dayHourMinText(3, 14, 25), "031425");
    EXPECT_EQ(dayHourMinText(31, 0, 59), "310059");
}

}  // namespace
}  // namespace zolt
