// The shipped DX cluster capture heard line by line by a station in DX cluster mode.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/main_loop.h"
#include "forms/number_form.h"
#include "lists/table_ops.h"
#include "tnc/receive.h"
#include "tnc/tnc_fixture.h"

namespace zolt::testing {
namespace {

// Binary mode keeps the bytes as they are, carriage returns included. A file that can't be opened
// gives an empty string, which for the capture is caught by the check on the number of lines.
std::string sourceFile(const std::string& rel) {
    std::ifstream in(std::string(ZOLT_SOURCE_DIR) + "/" + rel, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Place {
    // Longitude is positive to the west, so Japan is -140. The test for no position looks at lat
    // alone.
    double lat, lon;  // before the spread; 999 for none
    // The symbol tells how the spot was placed: c by its prefix, q by a grid square in the
    // comment, i by its prefix with an island named in the comment.
    char symbol;
};

// Where each spotted call of the session belongs.
const std::map<std::string, Place> kPlaces = {
    {"JA1XXA", {36, -140, 'c'}}, {"VK2XXB", {-25, -134, 'c'}}, {"G4XXC", {52, 1, 'c'}},
    {"W1XXE", {42, 69, 'q'}},    {"ZL2XXD", {-41, -174, 'c'}}, {"EA8XXL", {28, 16, 'i'}},
    {"PY2XXF", {-15, 48, 'c'}},  {"VE7XXG", {49, 123, 'c'}},   {"KH6XXH", {21, 158, 'c'}},
    {"9V1XXJ", {1, -104, 'c'}},  {"5Z4XXK", {0, -38, 'c'}},    {"LU1XXM", {-34, 64, 'c'}},
    {"OH2XXN", {62, -25, 'c'}},  {"UA0XXP", {60, -110, 'c'}},  {"ZS6XXQ", {-29, -24, 'c'}},
    {"VP8XXR", {-52, 59, 'c'}},  {"FO5XXS", {-18, 150, 'c'}},  {"4X4XXT", {31, -35, 'c'}},
    {"OX3XXU", {72, 40, 'c'}},   {"K9XXW", {41, 88, 'c'}},     {"QQ1XXV", {999, 0, ' '}},
    {"KP4XXZ", {18, 66, 'c'}},
};

TEST(ClusterSession, TheSpotsTheirPlacesTheUsersAndTheMail) {
    TncFixture f;
    Station& s = f.s;
    // The prefix table must be there before the first spot, because it is read once per run and a
    // failed read is not tried again.
    f.ts.writeFile("dxcalls.dat", sourceFile("data/dxcalls.dat"));
    s.cfg.dxMode = true;
    s.cfg.bcnsMode = false;

    std::istringstream capture(sourceFile("data/captures/dx-cluster.cap"));
    std::set<std::string> texts;
    std::set<std::string> spotted;
    std::string line;
    int lines = 0;
    while (std::getline(capture, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A capture line needs at least nine characters, or substr throws.
        std::string frame = line.substr(9);  // after "HH:MM:SS "
        processLine(s, frame);
        ++lines;
        // The text starts after the first colon, which ends the header. Without a colon, npos + 1
        // wraps to 0 and the whole frame is taken.
        std::string info = rtrim(frame.substr(frame.find(':') + 1));
        while (!info.empty() && info.back() == '\a') info.pop_back();
        // The spotted call starts at column 27, index 26.
        if (info.rfind("DX de ", 0) == 0) spotted.insert(rtrim(info.substr(26, 10)));
        bool logged = info.rfind("DX de ", 0) == 0 || info.rfind("To ", 0) == 0 ||
                      info.rfind("WX de ", 0) == 0 || info.rfind("WWV de", 0) == 0;
        // The node sends the same line to several users. The set holds it once, since the header
        // with the addressee is already cut off, and so gives the count the log should reach.
        if (logged) texts.insert(info);
    }
    ASSERT_GT(lines, 40);

    // Each line once in the ALL log, in the order heard.
    EXPECT_EQ(s.tab.allCount, static_cast<int>(texts.size()));
    EXPECT_EQ(rtrim(s.tab.AllList[1]).substr(0, 48),
              "DX de KD9XYZ:    14025.0  JA1XXA       CW 599 st");

    // Each spotted call placed as its prefix or its comment says.
    EXPECT_EQ(spotted.size(), kPlaces.size());
    // Equal sizes together with a find for each call prove that both sets hold the same calls.
    for (const auto& call : spotted) {
        auto it = kPlaces.find(call);
        ASSERT_NE(it, kPlaces.end()) << call;
        const Place& p = it->second;
        // findPosit leaves its answer in positIndex: -1 for none, while 0 is this station's own
        // line, so a placed spot must be above 0.
        findPosit(s, stationKey(call));
        if (p.lat == 999) {
            EXPECT_EQ(s.op.positIndex, -1) << call;
            continue;
        }
        ASSERT_GT(s.op.positIndex, 0) << call;
        const std::string& pl = s.tab.PositList[s.op.positIndex];
        EXPECT_EQ(pl[43], p.symbol) << call;
        // Degrees and minutes are separate fields: 4153 reads as 41 + 53/60, about 41.88. South
        // and east then turn negative to match the table.
        double lat = valueOf(pl.substr(25, 2)) + valueOf(pl.substr(27, 5)) / 60;
        if (pl[32] == 'S') lat = -lat;
        double lon = valueOf(pl.substr(34, 3)) + valueOf(pl.substr(37, 5)) / 60;
        if (pl[42] == 'E') lon = -lon;
        EXPECT_NEAR(lat, p.lat, 2.01) << call;
        // The spread is up to 2 degrees of latitude and 3 of longitude, with 0.01 for rounding.
        // The remainder compares across the date line: 179 against -179 differs by 358, which
        // becomes -2.
        EXPECT_NEAR(std::remainder(lon - p.lon, 360.0), 0, 3.01) << call;
    }

    // The users the node sends to, and the one it looked up.
    for (const char* user : {"N0ABC", "KD9XYZ"}) {
        findLatest(s, stationKey(user));
        ASSERT_GT(s.op.latestIndex, 0) << user;
        EXPECT_EQ(s.tab.LatestList[s.op.latestIndex].substr(17, 14), "DXcluster user") << user;
    }
    findPosit(s, stationKey("KD9XYZ"));
    ASSERT_GT(s.op.positIndex, 0);
    EXPECT_EQ(rtrim(s.tab.PositList[s.op.positIndex].substr(17)),
              "*DXbase/4153.  N/08738.  W? From Cluster Database");

    // Talk as mail; the mail listing, newest first once the channel is quiet.
    EXPECT_EQ(rtrim(s.traffic.MailRing[1]), "9XYZ>0ABC: see you on 20 meters");
    ASSERT_EQ(s.dx.dxMailCount, 3);
    // The listing is put in order only after a silence, so the last reception is set to now and
    // the clock moved 7 seconds before the periodic job runs. 4713 then comes first and 4711 last.
    s.tm.lastRxTime = s.now();
    f.ts.clock().advance(7);
    periodicJob(s);
    EXPECT_EQ(s.tab.HeaderList[1].substr(0, 4), "4713");
    EXPECT_EQ(s.tab.HeaderList[3].substr(0, 4), "4711");
}

}  // namespace
}  // namespace zolt::testing
