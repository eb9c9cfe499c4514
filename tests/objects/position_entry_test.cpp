/*
 * Plays an operator's keystrokes into the position dialogues and checks the report line, tables
 * and timers they leave behind. Most tests queue their answers first and then make one call,
 * either straight into an editing function or through keyboardStep, which reads the queue as its
 * questions come up. The number and order of queued answers must therefore match the questions
 * exactly, and many tests end by checking that the key queue is empty. The fixture fixes the clock
 * stamps and the own entry, so expected lines can be written out in full.
 */
#include "objects/position_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/keyboard.h"
#include "forms/text.h"
#include "map/map_fixture.h"
#include "map/projection.h"
#include "objects/objects.h"

namespace zolt::testing {
namespace {

// Report lines are compared by fixed columns, counted from 1: name in 1-10, list time in 11-16,
// type mark in 18, the report's own time in 19-24 and its zone in 25, position in 26-43, symbol in
// 44, and course/speed or other data from 45.
class PositionEntry : public MapFixture {
  protected:
    // The own entry is stamped 201100 while the current stamps say 201200, so a changed time in
    // columns 11-16 shows that a line was rewritten.
    void SetUp() override {
        s.cfg.myCall = "N0ABC    ";
        s.op.rxStamp = "201200 ";
        s.op.ownStamp = "@201200/";
        s.tab.PositList[0] =
            padTo("N0ABC     201100 @201100/3900.00N/07600.00W-000/000Home", kPositLen);
    }
    // A typed answer and ENTER; menu answers are single keys without it.
    void line(const std::string& text) {
        // The keys are only queued here; nothing reads them until the code under test runs.
        t.type(text);
        t.key("ENTER");
    }
    void lines(const std::vector<std::string>& texts) {
        for (const auto& x : texts) line(x);
    }
    // Counts the 800 Hz tones sounded since the test began. The total never goes back to zero, so
    // a test with several cases has to compare the counts before and after.
    int bells() {
        int n = 0;
        for (const auto& tone : t.speaker().tones) n += tone.frequency == 800;
        return n;
    }
    // The map set has to be written before the list is loaded, and the view set before selectMap
    // picks a map for it.
    void mapAt(double lat, double lon, double range) {
        writeMapSet();
        loadMapList(s, false);
        view(lat, lon, range);
        selectMap(s);
    }
    // What the dialogue makes of a line, the symbol kept.
    std::string edited(std::string original, const std::vector<std::string>& answers,
                       bool* confirmed = nullptr) {
        // This ENTER must come before the other answers, because the symbol menu is the first
        // thing the dialogue asks.
        t.key("ENTER");  // the symbol menu: no key, the symbol stays
        lines(answers);
        bool ok = editPositionReport(s, original);
        if (confirmed) *confirmed = ok;
        return rtrim(original);
    }
};

// An empty answer keeps the present part. A typed one is laid over the text from its first
// character: 3858N over 4000.00N gives 3858N00N, and a 19-character answer to the latitude
// question loses its last character at the end of the 18-character position. Refusal comes after
// both questions, so a bad latitude such as 9500.00N still needs a longitude answer before the
// pair is asked again.
TEST_F(PositionEntry, TypedPositionsAreCheckedBeforeTheyAreTaken) {
    struct Case {
        const char* name;
        std::vector<std::string> answers;  // latitude, longitude, and again after a refusal
        const char* result;
        int refusals;
    } cases[] = {
        {"kept as it was", {"", ""}, "4000.00N/07500.00W", 0},
        {"both typed", {"3858.68N", "07629.52W"}, "3858.68N/07629.52W", 0},
        {"lower case", {"3858.68s", "07629.52e"}, "3858.68S/07629.52E", 0},
        {"longitude without its zero", {"", "7629.11W", "", "07629.11W"}, "4000.00N/07629.11W", 1},
        {"short latitude keeps the rest", {"3858N", ""}, "3858N00N/07500.00W", 0},
        {"both in one answer", {"3858.68N/07629.52W", ""}, "3858.68N/07629.52W", 0},
        {"latitude beyond the pole", {"9500.00N", "", "3900.00N", ""}, "3900.00N/07500.00W", 1},
        {"minutes past 59", {"3875.00N", "", "3859.00N", ""}, "3859.00N/07500.00W", 1},
        {"longitude past 180", {"", "18100.00W", "", "17959.99W"}, "4000.00N/17959.99W", 1},
        {"hemisphere letter", {"3858.68X", "", "3858.68N", ""}, "3858.68N/07500.00W", 1},
        {"letters for digits", {"", "0A629.11W", "", "07629.11W"}, "4000.00N/07629.11W", 1},
        {"too long", {"3858.68N/07629.52W9", ""}, "3858.68N/07629.52W", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int before = bells();
        double start = s.now();
        std::string text = "4000.00N/07500.00W";
        lines(c.answers);
        enterLatLong(s, text);
        EXPECT_EQ(text, c.result);
        EXPECT_EQ(bells() - before, c.refusals);
        EXPECT_GE(s.now() - start, 2.0 * c.refusals);  // each refusal stays 2 s on the screen
        EXPECT_EQ(s.io.keys().size(), 0u);             // every refusal asked again
        // The 25 spaces put the position at column 26, where decodePosit expects it in a full
        // report line. The cursor must end up at the decoded position.
        PositFields f = decodePosit(spaces(25) + text);
        EXPECT_FLOAT_EQ(s.op.cursorLat, static_cast<float>(f.lat));
        EXPECT_FLOAT_EQ(s.op.cursorLon, static_cast<float>(f.lon));
    }
}

// Positions are degrees with north and west positive, so longitude -0.5 becomes 00030.00E. For
// 38.97799 the minutes are 0.97799 x 60 = 58.679, written 58.68. For 12.999999 they are 59.99994,
// which must carry to 1300.00 and not appear as 1260.00.
TEST_F(PositionEntry, CursorTextRoundsToTheHundredthOfAMinute) {
    s.op.cursorLat = 38.97799f;
    s.op.cursorLon = -0.5f;
    EXPECT_EQ(cursorPositionText(s), "3858.68N/00030.00E");
    s.op.cursorLat = -12.999999f;  // rounds up into the next degree
    s.op.cursorLon = 76.49167f;
    EXPECT_EQ(cursorPositionText(s), "1300.00S/07629.50W");
    s.op.cursorLat = 97;  // a cursor moved past the pole is held at it
    EXPECT_EQ(left(cursorPositionText(s), 8), "9000.00N");
}

// Short numbers are filled with zeros on the left: course 90 becomes 090, speed 5 becomes 005 and
// day-time 0923 becomes 000923. A confirmed edit always renews the list time in columns 11-16,
// while the report's own time in 19-24 changes only when a day-time is typed. An empty answer does
// not confirm; the last question is put again until it gets a y or n.
TEST_F(PositionEntry, DialogueEditsCourseSpeedCommentAndTime) {
    const std::string start = "KD9XYZ    201100 *201100/3900.00N/07600.00W>045/020/Old note";
    struct Case {
        const char* name;
        std::vector<std::string> answers;  // course, speed, comment, day-time, confirmation
        std::string result;
    } cases[] = {
        {"nothing changed",
         {"", "", "", "", "y"},
         "KD9XYZ    201200 *201100/3900.00N/07600.00W>045/020/Old note"},
        {"course and speed",
         {"90", "5", "", "", "Y"},
         "KD9XYZ    201200 *201100/3900.00N/07600.00W>090/005/Old note"},
        {"a long course keeps its last three digits",
         {"12345", "", "", "", "y"},
         "KD9XYZ    201200 *201100/3900.00N/07600.00W>345/020/Old note"},
        {"comment",
         {"", "", "Test Hill", "", "y"},
         "KD9XYZ    201200 *201100/3900.00N/07600.00W>045/020/Test Hill"},
        {"zulu day-time",
         {"", "", "", "092345z", "y"},
         "KD9XYZ    201200 *092345z3900.00N/07600.00W>045/020/Old note"},
        {"short day-time leaves the zone",
         {"", "", "", "0923", "y"},
         "KD9XYZ    201200 *000923/3900.00N/07600.00W>045/020/Old note"},
        {"day-time with letters is asked again",
         {"", "", "", "09h0", "1015", "y"},
         "KD9XYZ    201200 *001015/3900.00N/07600.00W>045/020/Old note"},
        {"confirmation asked again",
         {"", "", "", "", "maybe", "", "y"},
         "KD9XYZ    201200 *201100/3900.00N/07600.00W>045/020/Old note"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = false;
        EXPECT_EQ(edited(start, c.answers, &ok), c.result);
        EXPECT_TRUE(ok);
        EXPECT_EQ(s.io.keys().size(), 0u);
    }
}

// The refusal comes after a course and a comment were typed, so the edits must not reach the
// caller's line before the confirmation. Even the list time stays 201100.
TEST_F(PositionEntry, NoLeavesTheLineAsItWas) {
    std::string original = padTo("KD9XYZ    201100 *201100/3900.00N/07600.00W>045/020Old", 80);
    std::string copy = original;
    bool ok = true;
    EXPECT_EQ(edited(original, {"180", "", "changed", "", "n"}, &ok), rtrim(copy));
    EXPECT_FALSE(ok);
}

TEST_F(PositionEntry, CommentStartsWhereTheLineHasNoCourse) {
    // Without course and speed the comment is at 45; with a power-height-gain text at 53.
    EXPECT_EQ(edited("K1TST     201100 !******/3900.00N/07600.00W-Club", {"", "", "New", "", "y"}),
              "K1TST     201200 !******/3900.00N/07600.00W-New");
    // PHG5130 and the space after it fill columns 45-52, so the new comment replaces Club and
    // leaves the power-height-gain text alone.
    EXPECT_EQ(edited("K1TST     201100 !******/3900.00N/07600.00W-PHG5130 Club",
                     {"", "", "New", "", "y"}),
              "K1TST     201200 !******/3900.00N/07600.00W-PHG5130 New");
    // Typing a course moves it to 53.
    EXPECT_EQ(edited("K1TST     201100 !******/3900.00N/07600.00W-Club", {"1", "", "New", "", "y"}),
              "K1TST     201200 !******/3900.00N/07600.00W-001/    New");
}

// The present course and speed offered in the questions are the line's own only when it has
// them: a new object's comment, or power-height-gain in their place, are none.
TEST_F(PositionEntry, CourseAndSpeedQuestionsOfferWhatTheLineHas) {
    struct Case {
        const char* name;
        std::string line;
        const char *course, *speed;
    } cases[] = {
        {"course and speed", "KD9XYZ    201100 *201100/3900.00N/07600.00W>045/020/Old note",
         "Enter new COURSE (045)", "Enter new SPEED  (020)"},
        {"a new object", "TESTOBJ   201100 +201100/3900.00N/07600.00W/object",
         "Enter new COURSE ()", "Enter new SPEED  ()"},
        {"a comment only", "K1TST     201100 !******/3900.00N/07600.00W-Trial balloon",
         "Enter new COURSE ()", "Enter new SPEED  ()"},
        {"power-height-gain", "K1TST     201100 !******/3900.00N/07600.00W-PHG5130 Club",
         "Enter new COURSE ()", "Enter new SPEED  ()"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each question is answered once it is on the screen, and noted.
        std::vector<std::string> asked;
        // Keys are supplied from inside the present callback here, because the text of a question
        // can be read only while it is on the screen. The n is typed before the ENTER that
        // completes it, and it ends the dialogue at the confirmation.
        t.onPresent([&](const platform::Graphics&) {
            asked.push_back(rtrim(t.row(23)));
            if (asked.back().find("correct and accurate") != std::string::npos) t.type("n");
            t.key("ENTER");
        });
        std::string line = padTo(c.line, 80);
        editPositionReport(s, line);
        // The callback holds a reference to this pass's list of questions, so it must be removed
        // before that list goes out of scope.
        t.onPresent(nullptr);
        // Row 23 starts with a blank, hence the added space. The match includes the closing
        // parenthesis, so an offered value where none belongs fails it.
        auto has = [&](const std::string& q) {
            for (const auto& a : asked)
                if (a.substr(0, q.size() + 1) == " " + q) return true;
            return false;
        };
        EXPECT_TRUE(has(c.course) && has(c.speed)) << ::testing::PrintToString(asked);
    }
}

// The fields are a shape digit, the height, the colour and the width. The extents fit the square
// root of the distance in hundredths of a minute, cut to a whole number and held at 99: 1 degree
// is 6000, root 77.46, so 77; 0.5 degree gives 54; 2 degrees would give 109 and becomes 99.
// Filling adds 5 to the shape digit, as in box 4 and 9, and so does a line running east, 1 and 6.
// A colour below ten is written with a slash, as /3.
TEST_F(PositionEntry, AreaObjectsCarryTheirShapeAndExtent) {
    struct Case {
        const char* name;
        double dLat, dLon;  // map centre minus cursor, degrees (longitude west positive)
        std::string type;   // the key of the area menu
        std::string fill, colour;
        std::string fields;  // columns 45-51
    } cases[] = {
        {"box one degree tall", 1, 0.5, "B", "n", "12", "4771254"},
        {"filled box", 1.634, 2, "B", "y", "3", "999/399"},
        {"circle", 0.01, 0.01, "C", "", "9", "007/907"},
        {"line to the west", 0.2, 0.3, "L", "", "14", "1341442"},
        {"line to the east", 0.2, -0.3, "L", "", "14", "6341442"},
        {"filled triangle", 0.5, 0.5, "T", "Y", "", "85454"},
        {"no type, no colour", 0.5, 0.5, "X", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.op.cursorLat = 39;
        s.op.cursorLon = 76;
        s.op.centerLat = static_cast<float>(39 + c.dLat);
        s.op.centerLon = static_cast<float>(76 + c.dLon);
        std::string area = padTo("AREA1     201100 +201100/3900.00N/07600.00Wl", 80);
        t.key("ENTER");  // the symbol stays
        t.key(c.type);
        // The fill question comes up only for closed shapes. An answer queued for a line or an
        // unknown type would be taken as the colour and shift every later one.
        if (c.type != "L" && c.type != "X") line(c.fill);
        // With the area symbol there are no course and speed questions: the colour is followed by
        // comment, day-time and confirmation.
        lines({c.colour, "storm", "", "y"});
        ASSERT_TRUE(editPositionReport(s, area));
        EXPECT_EQ(rtrim(colsFrom(area, 45)), padTo(c.fields, 7) + " storm");
    }
}

TEST_F(PositionEntry, AddedObjectIsStoredAndDueAtOnce) {
    mapAt(40, 75, 16);
    t.key("I");
    t.key("A");
    // Two empty answers take the position from the cursor, which the view put at 40 N, 75 W.
    lines({"", "", "TESTOBJ"});
    t.key("O");  // OBJECTs
    t.key("5");
    lines({"090", "010", "Test Hill", "", "y"});
    keyboardStep(s);
    EXPECT_EQ(s.io.keys().size(), 0u);
    ASSERT_EQ(s.tab.positCount, 1);
    EXPECT_EQ(rtrim(s.tab.PositList[1]),
              "TESTOBJ   201200 +201200/4000.00N/07500.00W5090/010/Test Hill");
    EXPECT_EQ(s.tab.positXmitInterval[1], 5);
    // A transmit time equal to the present moment makes the object due immediately; the interval
    // of 5 governs what follows.
    EXPECT_EQ(s.tab.positXmitTime[1], s.now());
    EXPECT_EQ(s.tab.TrackHistory[s.tab.trackCount], s.tab.PositList[1]);
    EXPECT_EQ(s.op.hookedIndex, -1);
    EXPECT_EQ(t.row(22).substr(0, 16), "Cursr@ TESTOBJ  ");
    EXPECT_NE(t.screen().find("TESTOBJ"), std::string::npos);

    // The same name again is that object again, not a second one.
    t.key("I");
    t.key("A");
    lines({"3950.00N", "", "TESTOBJ"});
    t.key("ENTER");
    lines({"", "", "", "", "y"});
    keyboardStep(s);
    ASSERT_EQ(s.tab.positCount, 1);
    EXPECT_EQ(cols(s.tab.PositList[1], 26, 33), "3950.00N");
}

TEST_F(PositionEntry, AddingEndsWithoutANameOrAConfirmation) {
    mapAt(40, 75, 16);
    t.key("I");
    t.key("A");
    // Each attempt gets its own keyboardStep, so the dialogue has to stop at the point of refusal:
    // here at the empty name, next at the own call, and last at the n.
    lines({"", "", ""});
    keyboardStep(s);
    t.key("I");
    t.key("A");
    lines({"", "", "N0ABC"});  // the own callsign is not an object
    keyboardStep(s);
    t.key("I");
    t.key("A");
    lines({"", "", "TESTOBJ"});
    t.key("ENTER");
    lines({"", "", "", "", "n"});
    keyboardStep(s);
    EXPECT_EQ(s.io.keys().size(), 0u);
    EXPECT_EQ(s.tab.positCount, 0);
    EXPECT_EQ(cols(s.tab.PositList[0], 18, 18), "@");
    // Away from the map AddOBJ does nothing.
    t.key("P");
    keyboardStep(s);
    t.key("I");
    t.key("A");
    keyboardStep(s);
    EXPECT_EQ(s.tab.positCount, 0);
}

TEST_F(PositionEntry, InsertMovesTheHookedEntryToTheCursorAndUplinksIt) {
    mapAt(40, 75, 16);
    addPosit(padTo("KD9XYZ    201100 @201100/4001.00N/07501.00W>045/020Mobile", 80));
    addPosit(padTo("N0OBJ     201100 *201100/4002.00N/07502.00W/Tent", 80));
    // 40.0333333 degrees is 40 degrees 2.00 minutes, the position of N0OBJ, so ENTER hooks entry 2
    // and not its neighbour one minute away.
    s.op.cursorLat = 40.0333333f;  // on N0OBJ
    s.op.cursorLon = 75.0333333f;
    t.key("ENTER");
    keyboardStep(s);
    ASSERT_EQ(s.op.hookedIndex, 2);
    s.op.cursorLat = 40.05f;
    s.op.cursorLon = 75.05f;
    // No position is asked for: it comes from the cursor, where 40.05 degrees is 4003.00N. After
    // the symbol menu come course, speed, comment, day-time and confirmation.
    t.key("INS");
    t.key("ENTER");
    lines({"", "", "", "", "y"});
    keyboardStep(s);
    // The type mark turns from * to +, the mark that objects added at this station carry, while
    // the report's own time stays 201100.
    EXPECT_EQ(rtrim(s.tab.PositList[2]), "N0OBJ     201200 +201100/4003.00N/07503.00W/Tent");
    EXPECT_EQ(s.op.positIndex, 2);
    EXPECT_EQ(s.op.hookedIndex, -1);
    EXPECT_EQ(s.tab.positXmitInterval[2], 5);
    EXPECT_EQ(rtrim(s.tab.PositList[1]),
              "KD9XYZ    201100 @201100/4001.00N/07501.00W>045/020Mobile");
}

TEST_F(PositionEntry, MyPositionMovesTheOwnStation) {
    mapAt(40, 75, 16);
    s.op.newUser = true;
    // The next own report is set well into the future, so finding it equal to the present time
    // afterwards proves that the edit brought it forward.
    s.tm.nextPosTime = s.now() + 500;
    t.key("I");
    t.key("M");
    lines({"3858.68N", "07629.52W"});
    t.key("ENTER");
    lines({"", "", "", "", "y"});
    keyboardStep(s);
    EXPECT_EQ(rtrim(s.tab.PositList[0]), "N0ABC     201200 @201100/3858.68N/07629.52W-000/000Home");
    EXPECT_FALSE(s.op.newUser);
    EXPECT_EQ(s.sw.posInterval, 5);
    EXPECT_EQ(s.tm.nextPosTime, s.now());
    // The own station lives in entry 0, outside the count, so moving it must not add an entry.
    EXPECT_EQ(s.tab.positCount, 0);
}

}  // namespace
}  // namespace zolt::testing
