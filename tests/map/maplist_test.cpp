/*
 * Checks how the map list is read into a catalogue and how a map is then chosen, loaded into a
 * slot and kept there. The tests write a list and map files into the folder behind t, set the
 * centre and range with view(), call loadMapList or selectMap, and read the outcome from s.map.
 * Files must exist before the load. With loadMapList(s, false) the view set beforehand decides the
 * map, while with true the list's own default position and range replace it. Catalogue entries,
 * points and labels are counted from 1, slots from 0.
 */
#include "map/maplist.h"

#include <gtest/gtest.h>

#include <cmath>

#include "forms/text.h"
#include "map/map_fixture.h"
#include "platform/program_exit.h"

namespace zolt::testing {
namespace {

class MapListTest : public MapFixture {};

TEST_F(MapListTest, ReadsTheCatalogueWithoutStarredRecords) {
    writeMapSet();
    loadMapList(s, true);
    ASSERT_EQ(s.map.mapCount, 3);
    // Names are stored padded with blanks to twelve columns, so comparisons need the trailing
    // blanks.
    EXPECT_EQ(s.map.catalog[1].mapName, "WORLD.MAP   ");
    EXPECT_EQ(s.map.catalog[2].mapName, "STATE.MAP   ");
    EXPECT_EQ(s.map.catalog[3].mapName, "COUNTY.MAP  ");
    EXPECT_FLOAT_EQ(s.map.catalog[3].mapExtent, 16);
    // The list's default position goes to the first saved view as well as to the current centre
    // and cursor, because the load was asked to recentre.
    EXPECT_FLOAT_EQ(s.cfg.savedViews[1].lat, 39.5f);
    EXPECT_FLOAT_EQ(s.op.centerLon, 76);
    EXPECT_FLOAT_EQ(s.op.cursorLat, 39.5f);
}

TEST_F(MapListTest, DefaultRangeBecomesAPowerOfTwoWithinLimits) {
    // Ranges are rounded down, not to the nearest power: 100 gives 64 although 128 is closer. 0.05
    // and 0 are raised to the lower limit of 0.125, and 10000 falls to 8192.
    const struct {
        const char* range;
        float expected;
    } cases[] = {{"100", 64}, {"0.05", 0.125f}, {"10000", 8192}, {"64", 64}, {"0", 0.125f}};
    for (const auto& c : cases) {
        writeMapSet();
        // Replaces the list alone. The map files from writeMapSet stay, and loading needs at least
        // one that opens, or it ends the program.
        t.writeFile("MAPLIST.ZLT",
                    std::string("40\n75\n") + c.range + "\n0\n* BEGIN *\nWORLD.MAP,0,0,16000\n");
        loadMapList(s, true);
        EXPECT_FLOAT_EQ(s.op.viewRange, c.expected) << c.range;
    }
}

TEST_F(MapListTest, ChoosesTheMostDetailedMapCoveringTheView) {
    writeMapSet();
    loadMapList(s, true);
    // The same centre, 40/75, yields three different maps at ranges 5, 32 and 512, so the reach of
    // the view counts as well as its centre. Points beyond the smaller maps fall back to WORLD.
    const struct {
        double lat, lon, range;
        const char* map;
    } cases[] = {
        {40, 75, 5, "COUNTY.MAP  "},  // inside the county
        {40.1, 75.1, 8, "COUNTY.MAP  "},
        {40, 75, 32, "STATE.MAP   "},   // the view reaches past the county
        {40, 77, 5, "STATE.MAP   "},    // beside the county
        {40, 75, 512, "WORLD.MAP   "},  // wider than the state
        {-30, 200, 8, "WORLD.MAP   "},
    };
    for (const auto& c : cases) {
        view(c.lat, c.lon, c.range);
        selectMap(s);
        EXPECT_EQ(currentName(), c.map) << c.lat << " " << c.lon << " " << c.range;
        // The slot's own name must agree with the choice, otherwise the chosen map would be drawn
        // with another map's points.
        EXPECT_EQ(s.map.slots[s.map.currentSlot].slotMapName, c.map);
    }
}

// Four slots hold the loaded maps. STATE, COUNTY, A and WORLD fill them with one draw apiece,
// three more rounds without A leave it the least used, and B must then take A's slot.
TEST_F(MapListTest, FifthMapEvictsTheLeastDrawnAndResidentMapsAreNotReread) {
    writeMapSet("A.MAP,10,10,8\nB.MAP,20,20,8\n");
    for (auto n : {"A.MAP", "B.MAP"}) writeMap(n, 0, 0, 100);
    loadMapList(s, true);  // draws STATE (the default view 39.5/76 at 64)
    view(40, 75, 4);
    selectMap(s);  // COUNTY
    view(10, 10, 4);
    selectMap(s);  // A
    view(0, 0, 4096);
    selectMap(s);  // WORLD: four maps resident
    // Without these rounds the four maps would be level at one draw and the victim would depend on
    // how ties are broken.
    for (int i = 0; i < 3; ++i) {
        view(40, 75, 4);
        selectMap(s);  // COUNTY again, from memory
        view(39.5, 76, 64);
        selectMap(s);  // STATE again
        view(0, 0, 4096);
        selectMap(s);  // WORLD again
    }
    // A was drawn once; the others four times.
    t.writeFile("MAPS/A.MAP", "garbage that must not be read again");
    int slotOfA = -1;
    // Looks the slot up by name, so the test does not depend on the order in which slots are
    // filled.
    for (int i = 0; i < 4; ++i)
        if (s.map.slots[i].slotMapName == "A.MAP       ") slotOfA = i;
    ASSERT_GE(slotOfA, 0);
    view(20, 20, 4);
    selectMap(s);
    EXPECT_EQ(s.map.currentSlot, slotOfA);
    EXPECT_EQ(s.map.slots[slotOfA].slotMapName, "B.MAP       ");
    // A lower bound is checked instead of exact counts: the newly loaded B has at least one use,
    // and the resident maps do not drop below one.
    for (const auto& slot : s.map.slots) EXPECT_GE(slot.slotUse, 1);
}

TEST_F(MapListTest, ReadsPointsAttributesAndLabelsOfAMapFile) {
    writeMapSet();
    // The record "0,0,12 roads" becomes a single point with x 0 and y 12, its third number; the
    // trailing word is ignored. "0,-1,0" is stored as the sixth point and ends the points, after
    // which labels are read.
    writeMap("COUNTY.MAP", 40.2, 75.2, 3000,
             "0,0,12 roads\n100,-50\n200,-51.5\n0,0,3\n5,5\n0,-1,0\n"
             "\"MAIN ST, N\",40.1,75.1,8\n$-4HOME,40.05,75.05,16\n");
    view(40, 75, 4);
    loadMapList(s, false);
    const MapSlot& m = s.map.slots[s.map.currentSlot];
    EXPECT_EQ(m.slotMapName, "COUNTY.MAP  ");
    EXPECT_FLOAT_EQ(m.slotOriginLat, 40.2f);
    EXPECT_FLOAT_EQ(m.slotScale, 3000);
    ASSERT_EQ(m.slotPointCount, 6);
    EXPECT_EQ(m.points[1].x, 0);
    EXPECT_EQ(m.points[1].y, 12);
    EXPECT_EQ(m.points[2].x, 100);
    EXPECT_EQ(m.points[2].y, -50);
    EXPECT_EQ(m.points[3].y, -52);  // nearest integer, halves to even
    EXPECT_EQ(m.points[4].y, 3);
    EXPECT_EQ(m.points[6].y, 0);
    ASSERT_EQ(m.slotLabelCount, 2);
    // Quotes keep the comma inside the name. The ten characters are then padded to twelve.
    EXPECT_EQ(m.labels[1].name, "MAIN ST, N  ");
    EXPECT_FLOAT_EQ(m.labels[2].maxRange, 16);
}

TEST_F(MapListTest, PointsAreScaledForTheSmallScreen) {
    writeMapSet();
    writeMap("COUNTY.MAP", 40.2, 75.2, 3000, "0,0,12\n10,350\n10,-175\n");
    // Must be set before the load, since the factor is applied while points are read: 350 * 200 /
    // 350 is stored as 200, and -175 as -100.
    s.op.aspectY = 200.0 / 350;
    view(40, 75, 4);
    loadMapList(s, false);
    const MapSlot& m = s.map.slots[s.map.currentSlot];
    EXPECT_EQ(m.points[2].y, 200);
    EXPECT_EQ(m.points[3].y, -100);
}

TEST_F(MapListTest, PointsPastTheTableAreDroppedButLabelsStillRead) {
    writeMapSet();
    std::string body = "0,0,12\n";
    // With the leading "0,0,12" this makes 1601 points for a table of 1500. That record takes
    // point 1, so pair i lands in point i + 1 and the last one kept is 1499. The reader must still
    // walk past the dropped pairs to reach the label.
    for (int i = 1; i <= 1600; ++i) body += std::to_string(i) + "," + std::to_string(i) + "\n";
    body += "0,-1,0\nFARAWAY,40,75,64\n";
    writeMap("COUNTY.MAP", 40.2, 75.2, 3000, body);
    view(40, 75, 4);
    loadMapList(s, false);
    const MapSlot& m = s.map.slots[s.map.currentSlot];
    EXPECT_EQ(m.slotPointCount, 1500);
    EXPECT_EQ(m.points[1500].x, 1499);
    EXPECT_EQ(m.slotLabelCount, 1);
}

// A damaged map of gigabytes (sparse here) is read only as far as a map can go, and a map
// with more than its tables hold says so.
TEST_F(MapListTest, OversizeMapsAreReadOnlyToTheirLimitsAndSaySo) {
    std::string labels;
    for (int i = 1; i <= 120; ++i) labels += "L" + std::to_string(i) + ",40,75,64\n";
    struct Case {
        const char* what;
        std::string body;
        std::uintmax_t size;  // grown to this, with zeros, when larger than the body
        // A count of -1 means that the exact number of points is not checked, just the limit of
        // 1500.
        int points, labels;
        bool notice;
    } cases[] = {
        {"within its tables", "0,0,12\n10,10\n0,-1,0\nTOWN,40,75,64\n", 0, 3, 1, false},
        {"too many labels", "0,0,12\n10,10\n0,-1,0\n" + labels, 0, 3, 99, true},
        {"2 GB of zeros after the points", "0,0,12\n10,10\n20,20\n", 2ull << 30, -1, 0, true},
    };
    bool said = false;
    // The notice is looked for in the frames presented during the load, because it need not still
    // be on the screen afterwards. The flag is captured by reference and has to be cleared before
    // each load.
    t.onPresent([&said](const platform::Graphics& g) {
        said = said || g.textDump().find("MAP (COUNTY.MAP) CUT: ONLY 1500 POINTS, 99 LABELS, "
                                         "256 KB ARE READ") != std::string::npos;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        said = false;
        writeMapSet();
        writeMap("COUNTY.MAP", 40.2, 75.2, 3000, c.body);
        if (c.size) std::filesystem::resize_file(t.folder() / "MAPS" / "COUNTY.MAP", c.size);
        // Starts from an empty state so that COUNTY.MAP from the previous case cannot stay
        // resident and spare the new file from being read.
        s.map = MapState{};
        view(40, 75, 4);
        loadMapList(s, false);
        const MapSlot& m = s.map.slots[s.map.currentSlot];
        EXPECT_EQ(m.slotMapName, "COUNTY.MAP  ");
        if (c.points >= 0) {
            EXPECT_EQ(m.slotPointCount, c.points);
        }
        EXPECT_LE(m.slotPointCount, 1500);
        EXPECT_EQ(m.slotLabelCount, c.labels);
        EXPECT_EQ(said, c.notice);
    }
}

TEST_F(MapListTest, ADamagedMapListOfGigabytesIsReadOnlyToTheLimitAndSaysSo) {
    bool said = false;
    t.onPresent([&said](const platform::Graphics& g) {
        said = said || g.textDump().find("MAPLIST.ZLT CUT: ONLY 1 MB AND 20000 LINES ARE READ") !=
                           std::string::npos;
    });
    writeMapSet();
    // The real records stand at the front of the file, so cutting it at the limit loses nothing
    // but zeros and COUNTY is still found.
    std::filesystem::resize_file(t.folder() / "MAPLIST.ZLT", 2ull << 30);  // sparse zeros
    view(40, 75, 4);
    loadMapList(s, false);
    EXPECT_TRUE(said);
    EXPECT_EQ(currentName(), "COUNTY.MAP  ");

    // The counterpart: a list of ordinary size must load without the notice.
    said = false;
    writeMapSet();
    loadMapList(s, false);
    EXPECT_FALSE(said);
}

TEST_F(MapListTest, NamesWithAPathAreOpenedAsGivenOthersFromTheMapFolder) {
    // In the list these read \TOP.MAP and C:\DRIVE.MAP. Both files are written beside the MAPS
    // folder, not in it.
    writeMapSet("\\TOP.MAP,10,10,8\nC:\\DRIVE.MAP,20,20,8\n");
    // Eight header lines come before the points. This file has two points and DRIVE.MAP three, so
    // the point count tells which file was opened.
    t.writeFile("TOP.MAP", "0\n0\n100\n0\n0\n0\n0\nx\n0,0,3\n1,1\n");
    t.writeFile("DRIVE.MAP", "0\n0\n100\n0\n0\n0\n0\nx\n0,0,3\n1,1\n2,2\n");
    loadMapList(s, true);
    view(10, 10, 4);
    selectMap(s);
    EXPECT_EQ(s.map.slots[s.map.currentSlot].slotPointCount, 2);
    view(20, 20, 4);
    selectMap(s);
    EXPECT_EQ(s.map.slots[s.map.currentSlot].slotPointCount, 3);
    // A plain name is looked for only in the map folder.
    t.writeFile("PLAIN.MAP", "0\n0\n100\n0\n0\n0\n0\nx\n0,0,3\n");
    writeMapSet("PLAIN.MAP,30,30,8\n");
    loadMapList(s, true);
    view(30, 30, 4);
    selectMap(s);
    EXPECT_EQ(s.map.currentSlot, 0);  // not found: slot 0 is shown
    EXPECT_NE(s.map.slots[0].slotMapName, "PLAIN.MAP   ");
}

// The same missing file has two outcomes. Before a view is set there is nothing to fall back on
// and the program ends; with a position and range already set, the load returns with a message and
// the list name goes back to MAPLIST.ZLT.
TEST_F(MapListTest, MissingMapListEndsTheProgramOnlyWithoutAPosition) {
    try {
        loadMapList(s);
        // Reached only if the load returns normally, which would mean that the missing list was
        // accepted.
        FAIL() << "the program should end";
    } catch (const platform::ProgramExit& e) {
        EXPECT_NE(e.status, 0);
    }
    EXPECT_NE(t.screen().find("Can't run without MAPLIST.ZLT file!"), std::string::npos);

    s.cfg.mapListName = "OTHER.XYZ";
    view(40, 75, 64);
    EXPECT_NO_THROW(loadMapList(s));
    EXPECT_NE(t.row(1).find("FILE NOT FOUND"), std::string::npos);
    EXPECT_EQ(s.cfg.mapListName, "MAPLIST.ZLT");
}

TEST_F(MapListTest, NoMapFileEverOpenedEndsTheProgram) {
    // The list itself is valid, but its one record names a map that has no file, so no slot can be
    // filled.
    t.writeFile("MAPLIST.ZLT", "40\n75\n64\n0\n* BEGIN *\nNONE.MAP,40,75,8000\n");
    EXPECT_THROW(loadMapList(s, true), platform::ProgramExit);
    EXPECT_NE(
        t.screen().find("Can't find MAPS!  Did you use PKUNZIP -d when you installed ZOLT???"),
        std::string::npos);
}

TEST_F(MapListTest, TooManyRecordsWarnsAndStopsAtTheTableEnd) {
    writeMapSet();
    std::string list = "40\n75\n64\n0\n* BEGIN *\nWORLD.MAP,0,0,16000\n";
    // Together with WORLD this makes 160 records for a table of 150. WORLD comes first and so
    // survives the cut, and it is the map shown.
    for (int i = 2; i <= 160; ++i) list += "M" + std::to_string(i) + ".MAP,0,0,1\n";
    t.writeFile("MAPLIST.ZLT", list);
    double before = s.now();
    loadMapList(s, true);
    EXPECT_EQ(s.map.mapCount, 150);
    // Time on the program's clock has to pass during the load, which shows that the warning is
    // held for a while.
    EXPECT_GE(s.now() - before, 4);
    EXPECT_EQ(currentName(), "WORLD.MAP   ");
}

TEST_F(MapListTest, MalformedFilesLoadWhatTheyCanAndNeverCrash) {
    const char* maps[] = {
        "",                                                       // empty: no header, no points
        "40\n75\n0\n",                                            // a scale of 0 and a short header
        "\x01\xff\x00garbage,,,\n\n,\n\"unclosed",                // noise
        "1\n1\n100\n0\n0\n0\n0\nx\n0,0,99\n5\n0,-1\n\"L\",1",     // cut off everywhere
        "1\n1\n100\n0\n0\n0\n0\nx\n99999,-99999\n-99999,1e30\n",  // out of range
    };
    for (const char* body : maps) {
        writeMapSet();
        t.writeFile("MAPS/COUNTY.MAP", body);
        s.map = MapState{};
        view(40, 75, 4);
        EXPECT_NO_THROW(loadMapList(s, false)) << body;
        const MapSlot& m = s.map.slots[s.map.currentSlot];
        EXPECT_LE(m.slotPointCount, 1500);
        EXPECT_LE(m.slotLabelCount, 99);
        // The second file gives a scale of 0, which must be replaced while loading.
        EXPECT_NE(m.slotScale, 0);
    }
    const char* lists[] = {"", "x\ny\n", "40\n75\n64\n0\n* BEGIN *\n,,,\n\"\n*\n"};
    for (const char* list : lists) {
        writeMapSet();
        t.writeFile("MAPLIST.ZLT", list);
        s.map = MapState{};
        view(40, 75, 4);
        // Without a usable record there is no map to show: the program ends with its message.
        try {
            // Both outcomes are accepted, a normal return or a ProgramExit with the maps message.
            // Any other exception fails the test.
            loadMapList(s, false);
        } catch (const platform::ProgramExit& e) {
            EXPECT_NE(e.message.find("Can't find MAPS!"), std::string::npos);
        }
    }
}

// Numbers far outside anything a map holds (1e20, -1e20, 1e300) are brought into range where
// they are read: loading, drawing and plotting stay defined.
TEST_F(MapListTest, ExtremeNumbersAreBroughtIntoRangeWhereRead) {
    for (const char* v : {"1e20", "-1e20", "1e300", "-1e300", "1e-300", "4e9", "-4e9"}) {
        SCOPED_TRACE(v);
        std::string x = v;
        writeMapSet("HUGE.MAP," + x + "," + x + "," + x + ",extreme\n");
        // Puts the value into the header, the points, the third number of a "0," record and a
        // label's position and range, so these readers meet it in one load.
        t.writeFile("MAPS/COUNTY.MAP", x + "\n" + x + "\n" + x + "\n0\n0\n0\n0\nx\n" + x + "," + x +
                                           "\n0," + x + "," + x + "\n" + x + "," + x +
                                           "\n0,-1,0\nTOWN," + x + "," + x + "," + x + "\n");
        t.writeFile("MAPS/HUGE.MAP", x + "\n" + x + "\n" + x + "\n0\n0\n0\n0\nx\n1,1\n");
        // Here the extreme values are the list's defaults, which matter when loading with true,
        // because the centre and range are then taken from them.
        t.writeFile("MAPLIST.ZL2",
                    x + "\n" + x + "\n" + x + "\n0\n* BEGIN *\nCOUNTY.MAP,40,75,16\n");
        s.map = MapState{};
        view(40, 75, 4);
        EXPECT_NO_THROW(loadMapList(s, false));
        s.cfg.mapListName = "MAPLIST.ZL2";
        EXPECT_NO_THROW(loadMapList(s, true));  // recentred on the list's own defaults
        EXPECT_LE(std::fabs(s.op.centerLat), 90);
        EXPECT_LE(std::fabs(s.op.centerLon), 360);
        EXPECT_LE(s.op.viewRange, 8192);
        // Covers HUGE.MAP, whose record has the value as latitude, longitude and extent, along
        // with catalogue entries that were not filled.
        for (const auto& e : s.map.catalog) {
            EXPECT_LE(std::fabs(e.mapLat), 90);
            EXPECT_LE(std::fabs(e.mapLong), 360);
        }
        // Gives the redraws below a station to plot, at both the smallest and the largest range.
        addPosit(padTo("N0ABC     201200 @201200/4903.50N/07201.75W-000/000Test Hill", 80));
        view(40, 75, 0.125);
        EXPECT_NO_THROW(selectMap(s));
        view(0, 0, 8192);
        EXPECT_NO_THROW(selectMap(s));
    }
}

TEST_F(MapListTest, ChangeMapListTakesOneToThreeCharacters) {
    writeMapSet();
    t.writeFile("MAPLIST.ABC", "10\n20\n32\n0\n* BEGIN *\nWORLD.MAP,0,0,16000\n");
    loadMapList(s, true);
    // The keys are queued first because changeMapList reads them. Four characters are refused, so
    // the list and the centre stay as they were.
    t.type("abcd\r");
    changeMapList(s);
    EXPECT_EQ(s.cfg.mapListName, "MAPLIST.ZLT");
    EXPECT_FLOAT_EQ(s.op.centerLat, 39.5f);

    t.type("abc\r");
    changeMapList(s);
    // The three letters are turned to capitals and become the extension. The new list is loaded at
    // once and the view moves to its defaults.
    EXPECT_EQ(s.cfg.mapListName, "MAPLIST.ABC");
    EXPECT_EQ(s.map.mapCount, 1);
    EXPECT_FLOAT_EQ(s.op.centerLat, 10);
    EXPECT_FLOAT_EQ(s.op.viewRange, 32);
}

TEST_F(MapListTest, LockKeepsTheMapAndAlternateSwapsChoices) {
    writeMapSet();
    view(40, 75, 4);
    loadMapList(s, false);
    ASSERT_EQ(currentName(), "COUNTY.MAP  ");
    // The runner-up is remembered beside the chosen map; alternateMapSwap below brings it in.
    EXPECT_EQ(s.map.catalog[s.map.alternateMap].mapName, "STATE.MAP   ");
    int county = s.map.currentSlot;

    toggleMapLock(s);
    EXPECT_EQ(s.map.lockedSlot, county);
    EXPECT_EQ(s.gfx().point(1, 100), 15);
    // This view would pick WORLD, as in the selection test, so staying on the county slot proves
    // that the lock holds.
    view(0, 0, 4096);
    selectMap(s);
    EXPECT_EQ(s.map.currentSlot, county);
    EXPECT_EQ(s.gfx().point(1, 100), 15);  // the frame is part of every redraw
    toggleMapLock(s);
    // -1 stands for no lock, since 0 is a valid slot.
    EXPECT_EQ(s.map.lockedSlot, -1);
    EXPECT_EQ(s.gfx().point(1, 100), 0);

    view(40, 75, 4);
    selectMap(s);
    alternateMapSwap(s);
    EXPECT_EQ(currentName(), "STATE.MAP   ");
    EXPECT_EQ(s.map.slots[s.map.currentSlot].slotMapName, "STATE.MAP   ");
}

}  // namespace
}  // namespace zolt::testing
