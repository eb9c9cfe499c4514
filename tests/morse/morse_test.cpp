/*
 * Sends text through sendMorse and the station announcements, then checks the tones a recording
 * speaker kept. Tones are compared either as unit counts through asUnits or as text through
 * decodeMorse. The unit depends on the speed: 1 tick at the station's starting speed, 3 at speed
 * 5, 0.75 at 20, so a test that sets cwSpeed must also pass or expect the matching length.
 * Recorded tones pile up until a test clears them.
 */
#include "morse/morse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "forms/text.h"
#include "morse/announce.h"
#include "platform/speaker.h"
#include "support/test_station.h"
#include "tnc/receive.h"
#include "tnc/transmit.h"

namespace zolt {
namespace {

using Tone = platform::RecordingSpeaker::Tone;

// The tones as units of `unit` ticks: "+3" three units of tone, "-1" one silent one.
std::vector<std::string> asUnits(const std::vector<Tone>& tones, double unit) {
    std::vector<std::string> out;
    for (const auto& t : tones) {
        std::string n = std::to_string(std::lround(t.ticks / unit));
        out.push_back((t.frequency == kMorseTone ? "+" : "-") + n);
    }
    return out;
}

// Reads Morse back from recorded tones: dots and dashes by their length, character and word
// gaps by the silence between them (a space character adds 8 + 3 silent units).
std::string decodeMorse(const std::vector<Tone>& tones, double unit) {
    // `element` collects one character in the table's own notation, "-" for a dot and "---" for a
    // dash with blanks between, so that it can be compared with the entry text after its first
    // character.
    std::string text, element;
    auto endChar = [&] {
        // An empty element must match nothing, or a silence with no tone before it could add a
        // character.
        for (const auto& entry : morseTable())
            if (!element.empty() && entry.substr(1) == element) text += entry[0];
        element.clear();
    };
    for (const auto& t : tones) {
        long n = std::lround(t.ticks / unit);
        if (t.frequency == kMorseTone) {
            if (!element.empty()) element += ' ';
            element += n == 1 ? "-" : "---";
        } else if (n >= 3) {
            endChar();
            text += std::string(static_cast<size_t>((n - 3) / 11), ' ');
        }
    }
    // Closes a last character that no long silence followed; after a trailing gap the element is
    // already empty and this adds nothing.
    endChar();
    return text;
}

class Morse : public ::testing::Test {
  protected:
    std::vector<Tone>& tones() { return t.speaker().tones; }
    // Must stay above `s`, which is initialised from it: members are built in the order of their
    // declaration.
    testing::TestStation t;
    Station& s = t.st();
};

TEST_F(Morse, SosAtFifteenWordsAMinute) {
    sendMorse(s, "SOS");
    std::vector<std::string> want = {"+1", "-1", "+1", "-1", "+1", "-3", "+3", "-1", "+3",
                                     "-1", "+3", "-3", "+1", "-1", "+1", "-1", "+1", "-3"};
    EXPECT_EQ(asUnits(tones(), 1), want);
    EXPECT_EQ(t.row(1).substr(59, 20), " Paused - Sending CW");
}

// The 22 units of the 0 are five dashes (15), four gaps inside it (4) and the closing gap (3).
TEST_F(Morse, TheSenderWaitsUntilTheTextHasSounded) {
    double before = s.now();
    sendMorse(s, "E 0");  // 4 units for E, 11 for the space, 22 for 0
    EXPECT_NEAR(s.now() - before, 37 / platform::kTicksPerSecond, 0.06);
}

TEST_F(Morse, SlowSpeedsAreRaisedToFive) {
    s.cfg.cwSpeed = 2;
    sendMorse(s, "E");
    EXPECT_EQ(s.cfg.cwSpeed, 5);
    ASSERT_EQ(tones().size(), 2u);
    EXPECT_DOUBLE_EQ(tones()[0].ticks, 3);
    EXPECT_DOUBLE_EQ(tones()[1].ticks, 9);
}

// Characters missing from the table leave no tone and no extra gap, so "e-@e" sounds exactly like
// "EE".
TEST_F(Morse, CaseAndCharactersWithoutCode) {
    sendMorse(s, "e-@e");
    std::vector<Tone> lower = tones();
    tones().clear();
    sendMorse(s, "EE");
    EXPECT_EQ(asUnits(lower, 1), asUnits(tones(), 1));
}

TEST_F(Morse, AWordSpaceIsEightUnitsAndAGap) {
    sendMorse(s, "E E");
    std::vector<std::string> want = {"+1", "-14", "+1", "-3"};  // 3 + (8 + 3) between the Es
    EXPECT_EQ(asUnits(tones(), 1), want);
}

TEST_F(Morse, EveryCharacterOfTheTableReadsBack) {
    const auto& table = morseTable();
    EXPECT_EQ(table[1], "A- ---");
    EXPECT_EQ(table[2], "B--- - - -");
    std::string all;
    for (const auto& entry : table) all += entry[0];
    EXPECT_EQ(all, " ABCDEFGHIJKLMNOPQRSTUVWXYZ.,=/1234567890?");
    // At speed 20 a unit is 0.75 ticks, the value decodeMorse gets below. The space is cut from
    // the text because it has no tones to read back.
    s.cfg.cwSpeed = 20;
    sendMorse(s, all.substr(1));
    EXPECT_EQ(decodeMorse(tones(), 0.75), all.substr(1));
}

// A station heard for the first time is announced with its call and its text from column 25.
TEST_F(Morse, NewStationAnnouncementReadsAsItsAllLine) {
    s.cfg.myCall = "N0ME     ";
    refreshStamps(s);
    s.tab.PositList[0] = padTo("N0ME      201200 @201200/4903.50N/07201.75W-000/000Home", 80);
    s.sw.cwEnabled = true;
    processLine(s, "K2DEF>ZOLT,RELAY*:@201159/3859.10N/07630.20W>088/036 Mobile run");
    ASSERT_EQ(s.tab.allCount, 1);
    EXPECT_EQ(rtrim(s.tab.AllList[1]), "K2DEF     201200 @201159/Mobile run");
    // Receiving a line may sound other tones too, and decodeMorse would take those for silence, so
    // they are filtered out first.
    std::vector<Tone> morse;
    for (const auto& tone : tones())
        if (tone.frequency == kMorseTone || tone.frequency == kMorseRest) morse.push_back(tone);
    EXPECT_EQ(decodeMorse(morse, 1), "DE K2DEF    /MOBILE RUN");
    EXPECT_EQ(rtrim(t.row(25)).substr(4), "K2DEF     201200 @201159/Mobile run");
}

TEST_F(Morse, NothingIsAnnouncedWhileMorseIsOff) {
    s.tab.allCount = 1;
    s.tab.AllList[1] = padTo("K2DEF     201200 @201159/Mobile run", 120);
    announceNewest(s);
    EXPECT_TRUE(tones().empty());
}

}  // namespace
}  // namespace zolt
