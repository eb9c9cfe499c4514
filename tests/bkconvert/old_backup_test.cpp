/*
 * Feeds old backup files, built as strings, to convertOldBackup and compares the text it produces.
 * The header line gives the numbers of LATEST, POSITS and "a" lines and of hour slots, and the
 * reader depends on these counts to tell where each list ends. The hour table is turned on its
 * side: a row per hour in the old file becomes a row per station in the new one. Short files are
 * filled up with blanks and zeros, while counts beyond the tables are refused.
 */
#include "bkconvert/old_backup.h"

#include <gtest/gtest.h>

#include <string>

namespace zolt::bkconvert {
namespace {

// Both ends are included. The same helper builds the mail lines of the input and the expected "r,"
// lines, which keeps their numbers in step.
std::string readLines(int from, int to, const char* prefix) {
    std::string s;
    for (int i = from; i <= to; ++i) s += std::string(prefix) + std::to_string(i) + "\r\n";
    return s;
}

// Two stations, three hour slots, every list present; a trailing blank in a LATEST line.
std::string oldFile(int unused = 77) {
    // In "1,1,77" the first two numbers count the "s" and "t" lines at the end. The 23 mail lines
    // between have no count in the file.
    return "2,1,1,3\r\n"
           "38.98,-76.48,64\r\n"
           "W1AAA-1   201530 first latest line  \r\n"
           "W2BBB     201531 second\r\n"
           "p line one\r\n"
           "a line, with a comma\r\n"
           "13,5,7\r\n14,6,8\r\n15,,9\r\n"
           "1,1," +
           std::to_string(unused) + "\r\n" + readLines(1, 23, "mail ") + "s line\r\nt line\r\n";
}

TEST(ConvertOldBackup, EveryListInTheNewLayout) {
    std::string out, why;
    ASSERT_TRUE(convertOldBackup(oldFile(), "X.BK", out, why)) << why;
    // Each hour row holds the hour and then one number per station: 13,5,7 and 14,6,8 and 15,,9
    // give W1AAA-1 the row 5 6 0, where the missing number becomes 0. A row's label is the first
    // ten characters of the station's LATEST line.
    std::string expected =
        "c, 38.98 ,-76.48 , 64 \r\n"
        "l,W1AAA-1   201530 first latest line  \r\n"
        "l,W2BBB     201531 second\r\n"
        "p,p line one\r\n"
        "a,a line, with a comma\r\n" +
        readLines(1, 23, "r,mail ") +
        "s,s line\r\n"
        "t,t line\r\n"
        "h,TIME      , 13  14  15 , 999\r\n"
        "h,W1AAA-1   , 5  6  0 , 999\r\n"
        "h,W2BBB     , 7  8  9 , 999\r\n";
    EXPECT_EQ(out, expected);
    // The third number of the traffic counts changes nothing.
    std::string other;
    ASSERT_TRUE(convertOldBackup(oldFile(3), "X.BK", other, why));
    EXPECT_EQ(other, out);
    // Lines ended by LF alone read the same.
    std::string lf = oldFile();
    std::erase(lf, '\r');
    // The output string still holds the previous result, so equality also shows that it is
    // replaced and not added to.
    ASSERT_TRUE(convertOldBackup(lf, "X.BK", other, why));
    EXPECT_EQ(other, out);
}

TEST(ConvertOldBackup, ShortFileStillGivesEverySection) {
    std::string out, why;
    ASSERT_TRUE(convertOldBackup("1,0,0,2\r\n", "S.BK", out, why));
    std::string mail;
    for (int i = 0; i < 23; ++i) mail += "r,\r\n";
    // The header promises one LATEST line and two hour slots that never come: the line is empty,
    // the station's label is empty, and both slots are 0.
    EXPECT_EQ(out,
              "c, 0 , 0 , 0 \r\nl,\r\n" + mail + "h,TIME      , 0  0 , 999\r\nh,, 0  0 , 999\r\n");
    ASSERT_TRUE(convertOldBackup("", "E.BK", out, why));
    EXPECT_EQ(out.substr(0, 15), "c, 0 , 0 , 0 \r\n");
    EXPECT_EQ(out.substr(out.size() - 20), "h,TIME      ,, 999\r\n");
}

TEST(ConvertOldBackup, ACommaInACallsignIsNoLabelEnd) {
    std::string out, why;
    ASSERT_TRUE(
        convertOldBackup("1,0,0,1\r\n0,0,16\r\nN0,AB     201531 x\r\n12,3\r\n", "C.BK", out, why));
    // The comma inside the ten-character label turns into a blank, as it would otherwise split the
    // field in the new file.
    EXPECT_NE(out.find("\r\nh,N0 AB     , 3 , 999\r\n"), std::string::npos) << out;
}

TEST(ConvertOldBackup, NoHourSlots) {
    std::string out, why;
    std::string file = "1,0,0,0\r\n1,2,3\r\nW1AAA     201530 x\r\n0,0,0\r\n";
    ASSERT_TRUE(convertOldBackup(file, "N.BK", out, why));
    EXPECT_NE(out.find("h,TIME      ,, 999\r\nh,W1AAA     ,, 999\r\n"), std::string::npos) << out;
}

TEST(ConvertOldBackup, RefusesWhatTheTablesCannotHold) {
    struct Case {
        const char* head;
        const char* words;
    };
    const Case cases[] = {{"81,0,0,0", "81 LATEST lines; at most 80"},
                          {"80,0,0,101", "101 hour slots; at most 100"},
                          {"1,999999999,0,0", "999999999 POSITS lines"}};
    for (const auto& c : cases) {
        // A refusal must leave the caller's output alone and explain itself in why.
        std::string out = "untouched", why;
        EXPECT_FALSE(convertOldBackup(std::string(c.head) + "\r\n", "BAKS\\BIG.BK", out, why));
        EXPECT_EQ(why.find("BAKS\\BIG.BK has "), 0u) << why;
        EXPECT_NE(why.find(c.words), std::string::npos) << why;
        EXPECT_EQ(out, "untouched");
    }
    std::string out, why;
    // Exactly 80 and 100 still fit, even with nothing after the header.
    EXPECT_TRUE(convertOldBackup("80,0,0,100\r\n", "OK.BK", out, why));
}

}  // namespace
}  // namespace zolt::bkconvert
