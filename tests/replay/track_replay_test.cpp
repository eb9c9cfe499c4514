#include "replay/track_replay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/keyboard.h"
#include "files/logs.h"
#include "forms/text.h"
#include "map/map_fixture.h"
#include "map/projection.h"

namespace zolt::testing {
namespace {

TEST(TrackFileName, BareNamesGoToTheHistoryFolder) {
    struct Case {
        const char* typed;
        const char* opened;
    } cases[] = {
        {"TK120930", "HSTS\\TK120930.HST"},
        {"tk120930.hst", "HSTS\\tk120930.hst"},
        {"A:\\TK120930.HST", "A:\\TK120930.HST"},
        {"\\OLD\\TK120930.HST", "\\OLD\\TK120930.HST"},
        {".\\TK1", ".\\TK1.HST"},
        {"EVENT.TXT", "HSTS\\EVENT.TXT"},
        {"", ".HST"},
    };
    for (const auto& c : cases) EXPECT_EQ(trackFileName(c.typed), c.opened) << c.typed;
}

// What the screen showed for each replayed record: the record on row 25 and where its symbol
// went.
struct Shown {
    std::string record;
    double x, y;
    int pixel;
    bool paused;
};

class Replay : public MapFixture {
  protected:
    std::vector<Shown> shown;
    // Keys the operator presses once the screen has shown that many records.
    std::map<size_t, std::string> keyAt;

    void SetUp() override {
        writeMapSet();
        loadMapList(s, false);
        view(40, 75, 16);
        selectMap(s);
        t.onPresent([this](const platform::Graphics& g) {
            // The replay's own screen: its command banner on row 24, a record on row 25.
            if (t.row(24).substr(0, 17) != " REPLAY COMMANDS:") return;
            std::string record = rtrim(t.row(25));
            if (record.empty()) return;
            Shown now{record, s.map.X, s.map.Y,
                      g.point(static_cast<int>(std::lround(s.map.X)),
                              static_cast<int>(std::lround(s.map.Y))),
                      t.row(1).substr(50, 7) == " PAUSE!"};
            shown.push_back(now);
            auto k = keyAt.find(shown.size() - 1);
            if (k != keyAt.end()) t.key(k->second);
        });
    }
    void remember(const std::vector<std::string>& lines) {
        auto& tab = s.tab;
        for (const auto& l : lines) tab.TrackHistory[++tab.trackCount] = padTo(l, 80);
    }
    std::vector<std::string> records() const {
        std::vector<std::string> r;
        for (const auto& x : shown) r.push_back(x.record);
        return r;
    }
    // The records of a run, each where the projection of the moment puts its position.
    void expectPlottedWhereTheLinesSay(const std::vector<std::string>& lines) {
        ASSERT_EQ(shown.size(), lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(lines[i]);
            EXPECT_EQ(shown[i].record, rtrim(left(lines[i], 79)));
            PositFields f = decodePosit(padTo(lines[i], 80));
            EXPECT_NEAR(shown[i].x, lonToX(s, f.lon), 0.01);
            EXPECT_NEAR(shown[i].y, latToY(s, f.lat), 0.01);
            EXPECT_NE(shown[i].pixel, 0);
        }
    }
};

TEST_F(Replay, SavedTrackFileReplaysTheSamePoints) {
    const std::vector<std::string> moves = {
        positAt("KD9XYZ", 40.01, 75.02, '>'),  positAt("N0ABC-9", 39.98, 74.97, 'k'),
        positAt("KD9XYZ", 40.02, 75.03, '>'),  positAt("N0WX", 40.03, 74.99, '_'),
        positAt("N0ABC-9", 39.97, 74.96, 'k'), positAt("KD9XYZ", 40.035, 75.045, '>'),
        positAt("TENT1", 40.005, 75.005, '-'),
    };
    remember(moves);
    s.sw.logOn = true;
    flushTrackHistory(s);  // what the station writes before its memory fills up
    std::string name = s.op.fileName;
    ASSERT_EQ(name, "TK201200.HST");
    std::vector<std::string> written;
    ASSERT_EQ(s.io.files().readLines("HSTS\\" + name, written), 0);
    ASSERT_EQ(written.size(), moves.size());

    s.gfx().cls();
    t.key("F");
    t.key("R");
    t.type("TK201200");
    t.key("ENTER");
    t.key("ENTER");  // every station
    keyboardStep(s);
    expectPlottedWhereTheLinesSay(written);
    for (size_t i = 0; i < moves.size(); ++i) EXPECT_EQ(written[i], rtrim(moves[i]));
    // The lists are as they were; the replay left its banner row and the cursor at the centre.
    EXPECT_EQ(s.tab.trackCount, s.tab.positCount);
    EXPECT_EQ(s.replay.replaySource, "F");
    EXPECT_FALSE(s.replay.running);
    EXPECT_EQ(t.row(24).substr(0, 79), std::string(79, ' '));
    EXPECT_FLOAT_EQ(s.op.cursorLat, s.op.centerLat);
    EXPECT_TRUE(s.sw.deadReckoning);
}

TEST_F(Replay, OneCallsignIsFollowedAcrossTheMap) {
    // KD9XYZ drives east out of the view; the others stay where they are.
    std::vector<std::string> lines;
    for (int i = 0; i < 8; ++i) {
        lines.push_back(positAt("KD9XYZ", 40, 75 - 0.1 * i, '>'));
        lines.push_back(positAt("N0ABC", 40.01, 75.01, '-'));
    }
    remember(lines);
    t.key("O");
    t.key("R");
    t.type("kd9");
    t.key("ENTER");
    keyboardStep(s);
    ASSERT_EQ(shown.size(), 8u);
    for (const auto& x : shown) EXPECT_EQ(left(x.record, 6), "KD9XYZ");
    // After the view followed it the station is drawn where the new view puts it.
    EXPECT_LT(s.op.centerLon, 74.6);
    PositFields last = decodePosit(padTo(lines[14], 80));
    EXPECT_NEAR(shown.back().x, lonToX(s, last.lon), 0.01);
    EXPECT_GT(shown.back().x, 8);
    EXPECT_LT(shown.back().x, 632);
    EXPECT_EQ(s.replay.replaySource, "");
}

TEST_F(Replay, EveryStationWithoutAFilterAndNoFollowing) {
    std::vector<std::string> lines;
    for (int i = 0; i < 4; ++i) lines.push_back(positAt("KD9XYZ", 40, 75 - 0.2 * i, '>'));
    remember(lines);
    t.key("O");
    t.key("R");
    t.key("ENTER");
    keyboardStep(s);
    expectPlottedWhereTheLinesSay(lines);  // off the map too, and the view stayed
    EXPECT_FLOAT_EQ(s.op.centerLon, 75);
}

TEST_F(Replay, KeysPauseSpeedUpAndQuit) {
    for (int i = 0; i < 6; ++i) remember({positAt("KD9XYZ", 40, 75 - 0.01 * i, '>')});
    t.key("O");
    t.key("R");
    t.key("ENTER");
    keyAt = {{0, "P"}, {2, "x"}, {3, "P"}, {4, "f"}, {5, "C"}, {6, "G"}, {7, "Q"}};
    bool calls = s.map.showCalls;
    keyboardStep(s);
    // Paused at the second record, it stays on the screen until P again; each record takes
    // at most one key, and Q ends the replay at the sixth.
    auto rec = [&](int i) { return rtrim(s.tab.TrackHistory[i]); };
    std::vector<std::string> want = {rec(1), rec(2), rec(2), rec(2), rec(2),
                                     rec(3), rec(4), rec(5), rec(6)};
    EXPECT_EQ(records(), want);
    EXPECT_FALSE(shown[0].paused);
    EXPECT_TRUE(shown[2].paused);  // a pass without a key shows the notice
    EXPECT_DOUBLE_EQ(s.replay.replayDelay, 0.1);
    EXPECT_NE(s.map.showCalls, calls);
    EXPECT_EQ(t.row(4).substr(0, 9), " Grid-SQ ");  // the grid at the fifth record's position
    EXPECT_FALSE(s.io.keys().hasKey());

    // Q at the first record stops at once.
    shown.clear();
    keyAt.clear();
    t.key("O");
    t.key("R");
    t.key("ENTER");
    t.key("Q");
    keyboardStep(s);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(Replay, CutShortOrForeignFilesReplayWhatTheyHold) {
    const std::string good = rtrim(positAt("KD9XYZ", 40.01, 75.01, '>'));
    t.writeFile("HSTS/TK201530.HST", good + "\r\nl,BACKUP LINE OF ANOTHER LAYOUT\r\n\r\n" +
                                         good.substr(0, 30));  // the last line cut short
    std::string posits = s.tab.PositList[0];
    t.key("F");
    t.key("R");
    t.type("TK201530");
    t.key("ENTER");
    t.key("ENTER");
    keyboardStep(s);
    std::vector<std::string> want = {good, "l,BACKUP LINE OF ANOTHER LAYOUT", good.substr(0, 30)};
    EXPECT_EQ(records(), want);  // the empty line shows nothing
    EXPECT_NE(shown[0].pixel, 0);
    EXPECT_EQ(s.tab.PositList[0], posits);
    EXPECT_EQ(s.tab.positCount, 0);
}

TEST_F(Replay, FileThatCannotBeOpenedIsAnError) {
    t.writeFile("HSTS/TK201530.HST", "x\r\n");
    t.key("F");
    t.key("R");
    t.type("NOSUCH");
    t.key("ENTER");
    keyboardStep(s);
    EXPECT_EQ(t.row(23).substr(1, 11), "FILE ERROR!");
    EXPECT_TRUE(shown.empty());
    // The listing named the files there are.
    t.key("F");
    t.key("R");
    t.key("ENTER");  // nothing typed names ".HST", which is no file
    keyboardStep(s);
    EXPECT_EQ(t.row(7), padTo("The following TRACK HISTORY files are in this directory:", 80));
    EXPECT_EQ(t.row(9).substr(0, 12), "TK201530.HST");
    EXPECT_EQ(t.row(23).substr(1, 11), "FILE ERROR!");
    EXPECT_TRUE(shown.empty());
}

TEST_F(Replay, MissingMapIsSaidAndTheReplayGoesOn) {
    std::remove((t.folder() / "MAPS" / "COUNTY.MAP").string().c_str());
    remember({positAt("KD9XYZ", 40.01, 75.01, '>')});
    view(40, 75, 4);   // a view only the county map covers
    s.map.slots = {};  // nothing resident: it has to be read again
    t.key("O");
    t.key("R");
    t.key("ENTER");
    keyboardStep(s);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(t.row(15).substr(39, 14), "MAP not FOUND!");
}

}  // namespace
}  // namespace zolt::testing
