#include "dx/dx_cluster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "app/keyboard.h"
#include "app/main_loop.h"
#include "dx/dx_lines.h"
#include "forms/number_form.h"
#include "lists/table_ops.h"
#include "tnc/receive.h"
#include "tnc/tnc_fixture.h"

namespace zolt::testing {
namespace {

constexpr const char* kNode = "N0DXC-1";

std::string shippedPrefixes() {
    std::ifstream in(std::string(ZOLT_SOURCE_DIR) + "/data/dxcalls.dat", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A spot as a cluster prints it: the kHz figure right-aligned to column 24, the call from
// column 27, the comment from column 40, the time at 71.
std::string spot(const std::string& kHz, const std::string& call, const std::string& comment,
                 const std::string& spotter = "KD9XYZ") {
    return "DX de " + padTo(spotter + ":", 10) + spaces(8 - static_cast<int>(kHz.size())) + kHz +
           "  " + padTo(call, 12) + " " + padTo(comment, 30) + " 1830Z";
}

// A station in DX cluster mode with the shipped prefix table, hearing the node.
class DxCluster : public ::testing::Test {
  protected:
    void SetUp() override {
        f.ts.writeFile("dxcalls.dat", shippedPrefixes());
        s.cfg.dxMode = true;
        s.cfg.bcnsMode = false;
        s.op.currentScreen = "OTHR";
    }
    void hear(const std::string& info, const std::string& to = "N0ABC") {
        processLine(s, std::string(kNode) + ">" + to + ":" + info);
    }
    // The PositList line of a call, "" when it has none.
    std::string positOf(const std::string& call) {
        findPosit(s, stationKey(call));
        return s.op.positIndex > 0 ? rtrim(s.tab.PositList[s.op.positIndex]) : "";
    }
    int allLines() { return s.tab.allCount; }
    void press(const std::string& key) {
        f.ts.key(key);
        keyboardStep(s);
    }

    TncFixture f;
    Station& s = f.s;
};

// Degrees north and WEST of a position line (columns 26-43).
void degreesOf(const std::string& line, double& lat, double& lon) {
    lat = valueOf(line.substr(25, 2)) + valueOf(line.substr(27, 5)) / 60;
    if (line[32] == 'S') lat = -lat;
    lon = valueOf(line.substr(34, 3)) + valueOf(line.substr(37, 5)) / 60;
    if (line[42] == 'E') lon = -lon;
}

struct Placed {
    const char* call;
    double lat, lon;  // where the table places it, before the spread; 999 for no position
};

TEST_F(DxCluster, SpotsArePlacedByTheirPrefixWithinTheSpread) {
    const Placed cases[] = {
        {"JA1XXA", 36, -140},   // Japan
        {"JE1XXA", 36, -140},   // Japan again after the Ogasawara record
        {"JD1XXA", 27, -142},   // Ogasawara
        {"KH6XXH", 21, 158},    // Hawaii: the table, not a call area
        {"W6XXG", 36, 120},     // the sixth call area
        {"W1XXE", 42, 72},      // a 1x2 call: the digit is the second character
        {"AA7BB", 43, 114},     // AA..AG are call areas too
        {"KJ4XXA", 39, 98},     // KI..KZ come from the table
        {"KL7XXA", 61, 150},    // Alaska
        {"KP4XXZ", 18, 66},     // Puerto Rico
        {"VE3XXF", 44, 80},     // Ontario
        {"VA7XXA", 49, 123},    // British Columbia
        {"G4XXC", 52, 1},       // England
        {"GM4XXC", 57, 4},      // Scotland
        {"ZL7XXA", -44, 177},   // Chatham
        {"ZL2XXD", -41, -174},  // New Zealand
        {"3D2XXA", -18, -178},  // Fiji
        {"3DA0XX", -27, -31},   // Eswatini
        {"9M6XXA", 4, -115},    // East Malaysia
        {"QQ1XXV", 999, 0},     // not an allocated series
        {"4U1XXA", 999, 0},     // the United Nations, in several places
        {"VE0XXA", 999, 0},     // Canadian ships
    };
    int n = 0;
    for (const auto& c : cases) {
        hear(spot("14025.0", c.call, "CW test " + std::to_string(++n)));
        std::string line = positOf(c.call);
        if (c.lat == 999) {
            EXPECT_EQ(line, "") << c.call;
            continue;
        }
        ASSERT_NE(line, "") << c.call;
        EXPECT_EQ(line.substr(17, 8), "*ByCall/") << c.call;
        EXPECT_EQ(line[43], 'c') << c.call;
        // Whole degrees: no minutes, their decimals blanked.
        EXPECT_EQ(line.substr(27, 5) + line.substr(37, 5), "00   00   ") << c.call;
        double lat, lon;
        degreesOf(line, lat, lon);
        EXPECT_GE(lat, c.lat - 2) << c.call;
        EXPECT_LE(lat, c.lat + 2) << c.call;
        double dLon = std::remainder(lon - c.lon, 360.0);
        EXPECT_GE(dLon, -3) << c.call;
        EXPECT_LE(dLon, 3) << c.call;
    }
    EXPECT_EQ(allLines(), n);  // every spot is listed, placed or not
}

TEST_F(DxCluster, TheFilterKeepsTheBandsAsked) {
    struct Case {
        const char* kHz;
        float filter;
        bool shown;
    } cases[] = {
        {"14025.0", 1, true}, {"14025.0", 2, false}, {"144200.0", 1, false}, {"144200.0", 2, true},
        {"28025.0", 1, true}, {"28025.0", 2, true},  {"3525.0", 0, true},    {"144200.0", 0, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        s.cfg.dxSpotFilter = c.filter;
        std::string call = "JA1XX" + std::string(1, static_cast<char>('A' + n++));
        int before = allLines();
        hear(spot(c.kHz, call, "filter"));
        EXPECT_EQ(allLines() - before, c.shown ? 1 : 0) << c.kHz << " filter " << c.filter;
        EXPECT_EQ(positOf(call).empty(), !c.shown) << c.kHz << " filter " << c.filter;
    }
}

TEST_F(DxCluster, ASpotSentToEveryUserIsKeptOnceAndTheUsersAreListed) {
    std::string line = spot("21205.0", "VK2XXB", "SSB long path");
    hear(line, "N0ABC");
    hear(line, "KD9XYZ");
    EXPECT_EQ(allLines(), 1);
    EXPECT_EQ(rtrim(s.tab.AllList[1]), line);
    EXPECT_EQ(s.tab.positCount, 1);
    for (const char* user : {"N0ABC", "KD9XYZ"}) {
        findLatest(s, stationKey(user));
        ASSERT_GT(s.op.latestIndex, 0) << user;
        EXPECT_EQ(s.tab.LatestList[s.op.latestIndex].substr(17, 14), "DXcluster user");
    }
    // The cluster itself and its two users: nobody twice.
    EXPECT_EQ(s.tab.latestCount, 3);
}

TEST_F(DxCluster, CommentsPlaceSpotsInAGridSquareOrMarkAnIsland) {
    hear(spot("144200.0", "W1XXE", "FN42 tropo to the cape"));
    std::string line = positOf("W1XXE");
    ASSERT_NE(line, "");
    EXPECT_EQ(line.substr(17, 8), "[FN42] /");
    EXPECT_EQ(line[43], 'q');
    EXPECT_EQ(line.substr(44), "FN42 tropo to the cape         1830Z");
    double lat, lon;
    degreesOf(line, lat, lon);
    EXPECT_GE(lat, 42);
    EXPECT_LT(lat, 43);

    hear(spot("14260.0", "EA8XXL", "IOTA AF-004"));
    line = positOf("EA8XXL");
    ASSERT_NE(line, "");
    EXPECT_EQ(line.substr(17, 8), "*ByCall/");
    EXPECT_EQ(line[43], 'i');
}

TEST_F(DxCluster, AnnouncementsAreListedButPlaceNothing) {
    for (const char* news : {"To All de N0ABC: Ten meters open to Europe",
                             "To LOC de KD9XYZ: Club meeting moved to Thursday",
                             "WWV de N0WWV <18>:   SFI=150, A=5, K=1, No Storms -> No Storms",
                             "WX de KD9XYZ: Heavy rain at Test Hill"})
        hear(news);
    EXPECT_EQ(allLines(), 4);
    EXPECT_EQ(rtrim(s.tab.AllList[2]), "To LOC de KD9XYZ: Club meeting moved to Thursday");
    EXPECT_EQ(s.tab.positCount, 0);
}

TEST_F(DxCluster, LinesCutShortAreListedWithoutHarm) {
    for (const std::string& cut :
         {std::string("DX de "), std::string("DX de KD9XYZ:    14025.0"),
          std::string("DX de KD9XYZ:    14025.0  JA"), spot("7012.0", "G4XXC", "").substr(0, 40),
          std::string("DX de KD9XYZ:") + std::string(200, 'x')})
        hear(cut);
    EXPECT_EQ(allLines(), 4);  // the 200-character line is no frame a TNC prints
    EXPECT_EQ(rtrim(s.tab.AllList[1]), "DX de");
    EXPECT_NE(positOf("JA"), "");     // a call of two characters is a prefix all the same
    EXPECT_NE(positOf("G4XXC"), "");  // the comment was cut off, not the call
}

TEST_F(DxCluster, SomeoneSpottingThisStationLeavesItsOwnLine) {
    std::string own = s.tab.PositList[0];
    hear(spot("14025.0", "N0ME", "worked him"));
    EXPECT_EQ(s.tab.PositList[0], own);
    EXPECT_EQ(s.tab.positCount, 0);
    EXPECT_EQ(allLines(), 1);
}

TEST_F(DxCluster, UserLocationsComeFromTheClusterDatabase) {
    hear("Location:      41 53 N 087 38 W");  // no user asked: nothing
    EXPECT_EQ(s.tab.positCount, 0);
    hear("User  callsign:KD9XYZ  Test Hill");
    hear("Location:      41 53 N 087 38 W");
    EXPECT_EQ(positOf("KD9XYZ").substr(17), "*DXbase/4153.  N/08738.  W? From Cluster Database");
    hear("Location:      38 58 N 076 29 W");  // the user was taken
    EXPECT_EQ(s.tab.positCount, 1);
    // Degrees without their leading zero, and a location cut short.
    hear("User  callsign:N0ABC");
    hear("Location:      38 58 N  76 29 W");
    EXPECT_EQ(positOf("N0ABC").substr(25, 18), "3858.  N/07629.  W");
    hear("User  callsign:K9XXQ");
    hear("Location:      38 5");
    EXPECT_EQ(positOf("K9XXQ"), "");
    EXPECT_EQ(s.dx.userCall, "xxxx");
}

TEST_F(DxCluster, TalkBetweenUsersGoesToTheMail) {
    hear("N0ABC de KD9XYZ: see you on 20 meters\a\a");
    EXPECT_EQ(s.traffic.mailIndex, 1);
    EXPECT_EQ(rtrim(s.traffic.MailRing[1]), "9XYZ>0ABC: see you on 20 meters");
    EXPECT_EQ(allLines(), 0);
}

TEST_F(DxCluster, TheMailListingIsGatheredOnceAndOrderedWhenTheChannelIsQuiet) {
    const char* lines[] = {
        "4711    1520      ALL       KD9XYZ 12-20 1830Z QSL routes for the Pacific",
        "4713    2210      DX        N0DXC  12-21 0104Z Weekly DX news",
        "4712     830      N0ABC     W9XXQ  12-20 1912Z Your card arrived",
    };
    for (const char* l : lines) hear(l);
    hear(lines[0]);
    hear("4714    1520      KD9XYZX   N0ABC  12-21 0200Z a long addressee");  // not a listing
    ASSERT_EQ(s.dx.dxMailCount, 3);
    EXPECT_EQ(rtrim(s.tab.HeaderList[1]), lines[0]);
    s.tm.lastRxTime = s.now();
    f.ts.clock().advance(7);
    periodicJob(s);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rtrim(s.tab.HeaderList[i + 1]), lines[i == 0 ? 1 : i == 1 ? 2 : 0]) << i;

    press("D");
    EXPECT_EQ(s.op.currentScreen, "DXmsgs");
    EXPECT_EQ(rtrim(f.ts.row(7)), lines[1]);

    // A full list loses its first line.
    for (int i = 0; i < 80; ++i)
        hear("5" + zeroPad(i, 3) + "    1520      ALL       KD9XYZ 12-20 1830Z more");
    EXPECT_EQ(s.dx.dxMailCount, 78);
}

TEST_F(DxCluster, AHeaderlessListingLineIsMailInTheModeOnly) {
    std::string line = "KD9XYZ>ZOLT:Net tonight from Test Hill at 830Z on the repeater";
    ASSERT_EQ(line.substr(45, 2), "Z ");
    s.cfg.dxMode = false;
    s.cfg.bcnsMode = true;
    processLine(s, line);
    findLatest(s, stationKey("KD9XYZ"));
    EXPECT_GT(s.op.latestIndex, 0);
    EXPECT_EQ(s.dx.dxMailCount, 0);
    EXPECT_EQ(rtrim(s.tab.HeaderList[1]), "KD9XYZ>ZOLT:");

    // In the mode a listing line without a header is mail; a frame with the mark is a frame.
    s.cfg.dxMode = true;
    s.cfg.bcnsMode = false;
    std::string listing = "4715    1520      ALL       N0ABC  12-21 0200Z Field day plans";
    processLine(s, listing);
    EXPECT_EQ(s.dx.dxMailCount, 1);
    EXPECT_EQ(rtrim(s.tab.HeaderList[1]), listing);
    hear(spot("7074.0", "KP4XXZ", "FT8"));
    EXPECT_EQ(s.dx.dxMailCount, 1);
    EXPECT_NE(positOf("KP4XXZ"), "");
}

TEST_F(DxCluster, MorseSendsTheCallAndTheFrequencyAsAsked) {
    struct Case {
        std::string kHz;
        bool freq;
        std::string sent;
    } cases[] = {
        {"14025.0", false, "JA1XXA"},
        {"14025.0", true, "JA1XXA AT 14025"},
        {"144200.0", true, "JA1XXA AT144200"},
        {"7012.0", true, "JA1XXA AT  7012"},
    };
    for (const auto& c : cases) {
        s.cfg.cwFreqDx = c.freq;
        EXPECT_EQ(spotMorseText(s, spot(c.kHz, "JA1XXA", "CW")), c.sent) << c.kHz;
    }
    // A point at column 20 is sent as R.
    std::string odd = "DX de KD9XYZ:   144.200   JA1XXA";
    EXPECT_EQ(spotMorseText(s, odd), "JA1XXA AT144R200");
}

TEST_F(DxCluster, SpotsAreAnnouncedInMorseOnlyWhenItIsOn) {
    s.sw.cwEnabled = false;
    hear(spot("14025.0", "JA1XXA", "CW"));
    EXPECT_TRUE(f.ts.speaker().tones.empty());
    s.sw.cwEnabled = true;
    hear("To All de N0ABC: not a spot");
    size_t announcementTones = f.ts.speaker().tones.size();
    hear(spot("21025.0", "ZS6XXQ", "CW"));
    EXPECT_GT(f.ts.speaker().tones.size(), announcementTones + 20);
}

TEST_F(DxCluster, TheFilterIsAskedForAndTheSpotsShown) {
    struct Case {
        const char* answer;
        float filter;
        const char* note;
    } cases[] = {{"hf", 1, " HF  spots only! "}, {"V", 2, " VHF spots only! "}, {"all", 0, ""}};
    for (const auto& c : cases) {
        f.ts.type(std::string(c.answer) + "\r");
        selectSpotFilter(s);
        EXPECT_EQ(s.cfg.dxSpotFilter, c.filter) << c.answer;
        EXPECT_EQ(s.op.currentScreen, "ALL");
        EXPECT_EQ(f.ts.row(2).substr(59, 17), padTo(c.note, 17)) << c.answer;
    }
}

TEST_F(DxCluster, TheSpotOfAShownAllScreenAppearsAtOnce) {
    press("A");
    hear(spot("14025.0", "JA1XXA", "CW"));
    EXPECT_EQ(s.op.currentScreen, "ALL");
    EXPECT_EQ(rtrim(f.ts.row(7)), rtrim(spot("14025.0", "JA1XXA", "CW")));  // line 1 of the list
    // On another screen the spot shows on row 23.
    press("L");
    hear(spot("7012.0", "G4XXC", "CW"));
    EXPECT_EQ(rtrim(f.ts.row(23)), rtrim(spot("7012.0", "G4XXC", "CW")));
}

}  // namespace
}  // namespace zolt::testing
