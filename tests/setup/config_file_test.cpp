/*
 * Turns a station's settings into the sixty configuration lines and back, and checks the file
 * handling around them. configure() supplies values, configLines() makes them text and
 * applyConfigLines() puts such text into another station, so a setting lost on either side shows
 * up. Other cases feed hand-made lines with odd fields or extreme numbers. The last ones use
 * loadConfig() and saveConfig() on files in the test station's folder, where op.errNum is 0 after
 * a load or save that worked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/main_loop.h"
#include "forms/text.h"
#include "lists/status_rows.h"
#include "setup/config.h"
#include "station/station.h"
#include "support/test_station.h"
#include "tnc/transmit.h"

namespace zolt {
namespace {

const char* kOwnPosit = "N3XYZ     201530 @201530/3858.80N/07628.80W-Home";
const char* kOwnBeacon = "N3XYZ     201530 ZOLT 6.0 on line.";

// A station with a value off its built-in default in every kind of line.
void configure(Station& s) {
    // The list rows have fixed widths, 80 for positions and 120 for the latest packets; the lines
    // in the file come out without this padding.
    s.tab.PositList[0] = padTo(kOwnPosit, 80);
    s.tab.LatestList[0] = padTo(kOwnBeacon, 120);
    s.cfg.myCall = "N3XYZ    ";
    s.cfg.mapListName = "MAPLIST.ZL2";
    s.cfg.tncPort = "COM2:";
    s.cfg.tncKam = true;
    s.cfg.tncBaud = "1200";
    s.op.centerLat = 38.98f;
    s.op.centerLon = 76.48f;
    s.op.viewRange = 64;
    s.cfg.maxBeaconPeriod = 1800;
    s.cfg.unprotoPath = "WIDE2-2,RELAY";
    s.cfg.cfgReservedText = "keep me";
    s.cfg.hfBand = true;
    s.cfg.auxPort = "NONE";
    s.cfg.auxBaud = "4800";
    s.cfg.dfOn = 99;
    s.cfg.rainGauge = 10;
    s.cfg.refreshPeriod = 0.5f;
    // These four numbers have lines of their own, 30 to 33, and must survive a round trip like any
    // other setting.
    s.cfg.cfgReservedNumbers = {1, -2, 3.25f, 0};
    s.cfg.timeZone = -8;
    s.cfg.clockZulu = true;
    s.cfg.bcnsMode = false;
    s.cfg.quiet = true;
    s.cfg.cwSpeed = 20;
    s.cfg.dxSpotFilter = 2;
    s.cfg.DigipathSets[1] = padTo("RELAY,WIDE", 64);
    s.cfg.DigipathSets[13] = padTo("WIDE3-3", 64);
    s.cfg.savedViews[5] = {51.5f, -0.125f, 16};
}

TEST(ConfigFile, WritesSixtyLinesInThePrintForms) {
    testing::TestStation t;
    configure(t.st());
    auto l = configLines(t.st());
    // Stops the test on a short result, because the loop below indexes the lines without checking.
    ASSERT_EQ(l.size(), 60u);
    // Numbers end in a blank and start with a blank or a minus sign, a fraction has no leading
    // zero (0.5 is " .5 "), and a true switch is "-1 ". Lines are counted from 1 as in the file.
    struct {
        int line;
        const char* text;
    } expected[] = {
        {1, kOwnPosit},
        {2, kOwnBeacon},
        {3, "MAPLIST.ZL2"},
        {4, "COM2:"},
        {5, "TNC"},
        {6, " 0 "},
        {7, "-1 "},
        {9, "1200"},
        {11, " 38.98 "},
        {12, " 76.48 "},
        {13, " 64 "},
        {14, " 1800 , Maximum time period between packets"},
        {15, "WIDE2-2,RELAY"},
        {16, "keep me"},
        {17, "-1 "},
        {19, "NONE"},
        {24, " 10 "},
        {25, " 99 "},
        {27, " .5 "},
        {30, " 1 "},
        {31, "-2 "},
        {32, " 3.25 "},
        {33, " 0 "},
        {34, "-8 "},
        {36, " 0 "},
        {37, "-1 "},
        {40, " 20 "},
        {42, " 2 "},
        {44, "RELAY,WIDE"},
        {45, ""},
        {56, "WIDE3-3"},
        {57, " 0 , 0 , 0 "},
        {58, " 51.5 ,-.125 , 16 "},
    };
    for (const auto& e : expected) EXPECT_EQ(l[e.line - 1], e.text) << "line " << e.line;
}

TEST(ConfigFile, ReadsBackWhatItWrote) {
    testing::TestStation a, b;
    configure(a.st());
    // Loading puts this stamp into columns 11 to 16 of the own line in place of the saved 201530.
    b.st().op.rxStamp = "211015 ";
    ASSERT_TRUE(applyConfigLines(b.st(), configLines(a.st())));
    const Station& x = a.st();
    const Station& y = b.st();
    EXPECT_EQ(configLines(y).size(), 60u);
    // Everything but the reception stamp of the own line comes back unchanged.
    auto lx = configLines(x), ly = configLines(y);
    // Starts at the second line because the first one carries the replaced stamp; i + 1 gives the
    // line number in the file.
    for (size_t i = 1; i < lx.size(); ++i) EXPECT_EQ(ly[i], lx[i]) << "line " << i + 1;
    EXPECT_EQ(std::string(cols(y.tab.PositList[0], 11, 16)), "211015");
    EXPECT_EQ(std::string(colsFrom(y.tab.PositList[0], 17)),
              std::string(colsFrom(x.tab.PositList[0], 17)));
    EXPECT_EQ(y.cfg.myCall, "N3XYZ    ");
    // The file holds trimmed text, so loading has to pad the rows to their fixed widths again.
    EXPECT_EQ(y.tab.PositList[0].size(), 80u);
    EXPECT_EQ(y.tab.LatestList[0].size(), 120u);
    EXPECT_EQ(y.cfg.DigipathSets[1].size(), 64u);
    EXPECT_FLOAT_EQ(y.op.centerLat, 38.98f);
    EXPECT_FLOAT_EQ(y.cfg.savedViews[5].lon, -0.125f);
    EXPECT_TRUE(y.cfg.tncKam);
    EXPECT_FALSE(y.cfg.bcnsMode);
    EXPECT_EQ(y.cfg.dfOn, 99);
}

TEST(ConfigFile, MyCallIsTheOwnLinesFirstNineCharacters) {
    testing::TestStation t;
    // Two lines are enough for the call to succeed. The call comes out with nine characters, here
    // seven and two blanks, the tenth column being left off.
    std::vector<std::string> lines = {"N0QQ-15   201530 @", "N0QQ-15   ZOLT"};
    ASSERT_TRUE(applyConfigLines(t.st(), lines));
    EXPECT_EQ(t.st().cfg.myCall, "N0QQ-15  ");
}

TEST(ConfigFile, MapListNamesNotStartingMaplistAreReplaced) {
    // The comparison is case-sensitive and looks at the start of the name only, so the extension
    // is free while "maplist.zlt" is replaced.
    for (auto [given, used] : {std::pair{"MAPLIST.EU", "MAPLIST.EU"},
                               {"MYMAPS.ZLT", "MAPLIST.ZLT"},
                               {"maplist.zlt", "MAPLIST.ZLT"},
                               {"", "MAPLIST.ZLT"}}) {
        testing::TestStation t;
        ASSERT_TRUE(applyConfigLines(t.st(), {"N3XYZ", "N3XYZ", given}));
        EXPECT_EQ(t.st().cfg.mapListName, used) << given;
    }
}

TEST(ConfigFile, FieldLinesStopAtACommaWholeLinesDoNot) {
    testing::TestStation t;
    // Every line starts as a plain zero, and only the lines under test get something else.
    std::vector<std::string> lines(60, " 0 ");
    lines[0] = "N3XYZ";
    lines[3] = "  COM1:,junk";          // field: leading blanks and what follows the comma dropped
    lines[8] = "\"9600\"";              // a quoted field loses its quotes
    lines[13] = " 900 , Maximum time";  // the number, then a second field
    lines[14] = "RELAY,WIDE";           // whole line
    lines[56] = " 40.5 , 80.25 , 128 ";
    ASSERT_TRUE(applyConfigLines(t.st(), lines));
    EXPECT_EQ(t.st().cfg.tncPort, "COM1:");
    EXPECT_EQ(t.st().cfg.tncBaud, "9600");
    EXPECT_EQ(t.st().cfg.maxBeaconPeriod, 900);
    EXPECT_EQ(t.st().cfg.unprotoPath, "RELAY,WIDE");
    EXPECT_FLOAT_EQ(t.st().cfg.savedViews[3].lon, 80.25f);
    EXPECT_EQ(t.st().cfg.savedViews[3].range, 128);
}

TEST(ConfigFile, AFieldSettingWithACommaOrLeadingBlanksReadsBackWhole) {
    // Each value would be cut or trimmed if it stood bare on a field line: "COM1:,junk" would come
    // back as "COM1:".
    for (const char* value : {"0 , Maximum time", "COM1:,junk", ",", " 0", "  COM1: x"}) {
        testing::TestStation a, b;
        a.st().tab.PositList[0] = padTo(kOwnPosit, 80);
        a.st().cfg.portMode = value;
        a.st().cfg.auxBaud = value;
        ASSERT_TRUE(applyConfigLines(b.st(), configLines(a.st())));
        EXPECT_EQ(b.st().cfg.portMode, value);
        EXPECT_EQ(b.st().cfg.auxBaud, value);
        // Writing what was read must give the same text again, so repeated saving does not alter a
        // setting.
        EXPECT_EQ(configLines(b.st()), configLines(a.st())) << value;
    }
}

TEST(ConfigFile, ValuesThatWouldStallTheStationAreMended) {
    testing::TestStation t;
    // Zero is the trouble itself for the view range, which becomes 8192. The transmit period of 2
    // is raised to 10, the limit that the period dialogue also keeps.
    std::vector<std::string> lines(60, " 0 ");
    lines[0] = "N3XYZ";
    lines[27] = " 2 ";  // transmit period
    ASSERT_TRUE(applyConfigLines(t.st(), lines));
    EXPECT_EQ(t.st().op.viewRange, 8192);
    EXPECT_EQ(t.st().cfg.xmitPeriod, 10);
}

// A configuration edited by hand may hold any number; every numeric line read with one far out
// of range, the station still runs its clock, status rows and transmit job without undefined
// conversions.
TEST(ConfigFile, ExtremeNumbersAreBroughtIntoRange) {
    // The sizes pass different limits: 4e9 is too large for a signed 32-bit integer, 1e20 for a
    // 64-bit one, and 1e300 for a float.
    for (const char* v : {"1e20", "-1e20", "1e300", "-1e300", "4e9", "-4e9"}) {
        testing::TestStation a;
        configure(a.st());
        auto lines = configLines(a.st());
        std::string x = v;
        // Line numbers as in the file, hence n - 1 for the index. The lines left out keep the text
        // that configure() gave them.
        for (int n : {6,  7,  8,  10, 11, 12, 13, 14, 17, 18, 20, 21, 23, 24, 25, 26, 27,
                      28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43})
            lines[n - 1] = " " + x + " ";
        // These lines hold three numbers each, the latitude, longitude and range of a saved view.
        for (int n = 57; n <= 60; ++n) lines[n - 1] = x + "," + x + "," + x;
        testing::TestStation t;
        Station& s = t.st();
        SCOPED_TRACE(v);
        ASSERT_TRUE(applyConfigLines(s, lines));
        EXPECT_LE(std::fabs(s.op.centerLat), 90);
        EXPECT_LE(std::fabs(s.op.centerLon), 360);
        // Both bounds are strict: an offset of a whole day is out of range too.
        EXPECT_GT(s.cfg.timeZone, -24);
        EXPECT_LT(s.cfg.timeZone, 24);
        for (const auto& view : s.cfg.savedViews) {
            EXPECT_LE(std::fabs(view.lat), 90);
            EXPECT_LE(std::fabs(view.lon), 360);
        }
        // No result is compared from here on. The calls have to finish with the loaded numbers in
        // place, and the passes give the main loop several chances to use them.
        refreshStamps(s);
        drawStatusRows(s);
        s.sw.xmitEnabled = true;
        s.op.lastKey = "X";
        transmitJob(s);
        for (int i = 0; i < 20; ++i) mainLoopPass(s);
    }
}

TEST(ConfigFile, LoadReadsTheFileAndATruncatedOneAsFarAsItGoes) {
    testing::TestStation full;
    configure(full.st());
    std::string text;
    auto lines = configLines(full.st());
    for (size_t i = 0; i < lines.size(); ++i) text += lines[i] + "\r\n";

    testing::TestStation t;
    t.writeFile("CFIG59d.ZLT", text);
    loadConfig(t.st());
    EXPECT_EQ(t.st().op.errNum, 0);
    EXPECT_EQ(t.st().cfg.cwSpeed, 20);
    EXPECT_EQ(t.st().cfg.savedViews[5].range, 16);

    // Cut in the middle of line 20 and written with bare line feeds.
    std::string cut;
    for (size_t i = 0; i < 19; ++i) cut += lines[i] + "\n";
    cut += " -";
    testing::TestStation u;
    u.writeFile("CFIG59d.ZLT", cut);
    loadConfig(u.st());
    EXPECT_EQ(u.st().op.errNum, 0);
    EXPECT_EQ(u.st().cfg.auxPort, "NONE");  // line 19
    EXPECT_EQ(u.st().cfg.unprotoPath, "WIDE2-2,RELAY");
    EXPECT_EQ(u.st().cfg.cwSpeed, 15);  // never reached: the built-in value stays
    EXPECT_EQ(u.st().cfg.timeZone, -5);
}

TEST(ConfigFile, AMissingOrEmptyFileAsksForTheNewUserDialogue) {
    testing::TestStation t;
    loadConfig(t.st());
    EXPECT_NE(t.st().op.errNum, 0);
    EXPECT_EQ(t.st().op.errCount, 0);  // not an error the operator is told about

    // What counts is the first line: a call on the second one does not make up for a blank first
    // line.
    for (const char* content : {"", "\r\n", "   \r\nN3XYZ\r\n"}) {
        testing::TestStation u;
        u.writeFile("CFIG59d.ZLT", content);
        loadConfig(u.st());
        EXPECT_NE(u.st().op.errNum, 0);
        EXPECT_EQ(u.readFile("CFIG59d.ZLT"), content);  // left for the operator to mend
    }
}

TEST(ConfigFile, ExtensionAnswerMakesTheFileName) {
    // A leading slash is dropped, and the rest is cut or padded to exactly three characters with
    // its case kept. An answer with nothing left keeps the present extension.
    struct {
        const char* answer;
        const char* name;
    } cases[] = {
        {"", "\\CFIG59d.ZLT"},       {"GPS", "\\CFIG59d.GPS"}, {"/HF", "\\CFIG59d.HF "},
        {"MOBILE", "\\CFIG59d.MOB"}, {"/", "\\CFIG59d.ZLT"},   {"w", "\\CFIG59d.w  "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(configNameFor("\\CFIG59d.ZLT", c.answer), c.name) << c.answer;
    // The old extension is replaced, not added to.
    EXPECT_EQ(configNameFor("\\CFIG59d.GPS", "WX"), "\\CFIG59d.WX ");
}

TEST(ConfigFile, SaveWritesTheFileTheNextStartReads) {
    testing::TestStation t;
    configure(t.st());
    t.type("/HF\r");
    saveConfig(t.st());
    // The name in memory keeps the padding blank of its three-character extension, while the
    // message and the file on disk go without it.
    EXPECT_EQ(t.st().op.cfgName, "\\CFIG59d.HF ");
    EXPECT_NE(t.row(23).find(" Saving Config to \\CFIG59d.HF ..."), std::string::npos);
    std::string text = t.readFile("CFIG59d.HF");
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.find("\r\n 1800 , Maximum time period between packets\r\n"), std::string::npos);
    // Saving makes the current view the home view.
    EXPECT_FLOAT_EQ(t.st().cfg.homeLat, 38.98f);
    EXPECT_EQ(t.st().cfg.homeRange, 64);

    // A station started with /HF reads it.
    testing::TestStation u;
    std::filesystem::copy_file(t.folder() / "CFIG59d.HF", u.folder() / "CFIG59d.HF");
    // Given without the padding blank, as opposed to the name that saving left; the load finds the
    // file all the same.
    u.st().op.cfgName = "\\CFIG59d.HF";
    loadConfig(u.st());
    EXPECT_EQ(u.st().op.errNum, 0);
    EXPECT_EQ(u.st().cfg.myCall, "N3XYZ    ");
    EXPECT_EQ(u.st().cfg.timeZone, -8);
}

TEST(ConfigFile, AFailedSaveSaysSoAndKeepsTheOldFile) {
    testing::TestStation t;
    configure(t.st());
    // A folder where the file should be: nothing can be renamed over it.
    std::filesystem::create_directory(t.folder() / "CFIG59d.ZLT");
    // A bare Enter accepts the offered name, which is the one the folder occupies.
    t.type("\r");
    saveConfig(t.st());
    EXPECT_NE(t.row(23).find("Config NOT saved"), std::string::npos) << t.screen();
    // The failure text must take the place of the progress message on row 23, or the operator
    // could read both.
    EXPECT_EQ(t.row(23).find("Saving Config"), std::string::npos);
    EXPECT_NE(t.st().op.errNum, 0);
    EXPECT_TRUE(std::filesystem::is_directory(t.folder() / "CFIG59d.ZLT"));
}

}  // namespace
}  // namespace zolt
