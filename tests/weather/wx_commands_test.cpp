// The WX commands: manual entry, the row-1 display and the N key, the NWS files, the query.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "forms/text.h"
#include "map/map_fixture.h"
#include "station/station.h"
#include "tnc/receive.h"
#include "tnc/tnc_fixture.h"
#include "weather/nws.h"
#include "weather/wx_display.h"
#include "weather/wx_entry.h"
#include "weather/wx_menu.h"

namespace zolt::testing {
namespace {

// The seven answers are read as direction, speed, temperature, dew point, rain, barometer and
// comment. The empty fourth answer leaves the D field out of the line, and rain is asked before
// the barometer although B132 stands before R03 in the result.
TEST(WxEntry, TypedWeatherBecomesTheOwnReport) {
    TncFixture f;
    f.ts.clock().setCivil(2026, 12, 20, 12, 34, 0);
    refreshStamps(f.s);
    f.ts.type("90\r5\r-5\r\r3\r132\rLight rain, Test Hill\r");
    enterWeather(f.s);
    // Every typed key must be used up: a key left over would mean that a question was skipped and
    // the later answers went into the wrong fields.
    EXPECT_FALSE(f.ts.io().keys().hasKey());
    EXPECT_EQ(rtrim(f.s.tab.PositList[0]),
              "N0ME      201234 @201234/4903.50N/07201.75W_090/005/T -5/B132/R03/WX rept");
    EXPECT_EQ(rtrim(f.s.tab.LatestList[0]), "N0ME      201234 @201234/Light rain, Test Hill");
    EXPECT_EQ(f.s.sw.posInterval, 15);
    EXPECT_EQ(f.s.sw.beaconInterval, 15);
    // Both reports become due at the current time, so the new weather does not wait for the
    // interval of 15 to run out.
    EXPECT_EQ(f.s.tm.nextPosTime, f.s.now());
    EXPECT_EQ(f.s.tm.nextBeaconTime, f.s.now());
}

// Fields keep a fixed width of three: 1350 is cut to its last three digits, 350, while 104 and -12
// just fit. The three empty answers at the end leave rain and barometer out.
TEST(WxEntry, DewPointAndWideNumbers) {
    TncFixture f;
    f.ts.type("1350\r12\r104\r-12\r\r\r\r");
    enterWeather(f.s);
    // Call, stamps and position take 43 characters, so the comparison starts at the symbol "_".
    EXPECT_EQ(rtrim(f.s.tab.PositList[0]).substr(43), "_350/012/T104/D-12/WX rept");
}

TEST(WxDisplay, RowOneAndTheNKey) {
    TncFixture f;
    auto& t = f.s.tab;
    t.PositList[1] = padTo("N0ABC     201200 @201155/3858.80N/07628.80W>000/000", 80);
    t.PositList[2] =
        padTo("N0WX      201200 @201155/3858.80N/07628.80W_225/008/T072/D060/WX rept", 80);
    t.PositList[3] =
        padTo("KD9XYZ    201200 @201155/3858.80N/07628.80W_090/012/T-05/R03/U-II(auto)", 80);
    t.PositList[4] =
        padTo("KBWI      201200 *201200/3910.  N/07640.  W_NWS in BALTIMORE-WASHINGTON INTL", 80);
    t.positCount = 4;
    // The weather starts at offset 16 of the row; what stands before it is not part of the check.
    auto shown = [&] { return rtrim(f.ts.row(1).substr(16)); };
    f.s.op.currentScreen = "LSL";
    f.s.op.hookedIndex = 1;
    nextWeatherStation(f.s);
    EXPECT_EQ(shown(), " N0WX     225:08 MPH 072\u00b0F Dp 060\u00b0");
    EXPECT_EQ(f.s.wx.wxShownIndex, 2);
    // Unhooked and in the station panel, on a list screen as on the map.
    EXPECT_EQ(f.s.op.hookedIndex, -1);
    EXPECT_EQ(f.ts.row(22).substr(0, 11), "Cursr@ N0WX");
    nextWeatherStation(f.s);
    // R03 counts tenths of an inch, hence 0.3 in. This line has no D field, so no dew point is
    // shown.
    EXPECT_EQ(shown(), " KD9XYZ   090:12 MPH -05\u00b0F 0.3 in");
    nextWeatherStation(f.s);
    // A site without an observation shows its name instead: "NWS in " is dropped and the rest is
    // cut after 24 characters, which costs the last L of INTL.
    EXPECT_EQ(shown(), " KBWI     BALTIMORE-WASHINGTON INT");
    nextWeatherStation(f.s);
    EXPECT_EQ(shown(), "") << "past the last one: blank";
    EXPECT_EQ(f.s.wx.wxShownIndex, -1);
    nextWeatherStation(f.s);
    EXPECT_EQ(f.s.wx.wxShownIndex, 2) << "and round again";

    // A new report of the station on display shows at once.
    processLine(f.s, "N0WX>ZOLT:@201201/3858.80N/07628.80W_270/015/T071/WX rept");
    // The new report has no dew point, so the 060 shown for the earlier one must vanish instead of
    // staying beside the new temperature.
    EXPECT_EQ(shown(), " N0WX     270:15 MPH 071\u00b0F");
}

// Each site gives its latitude as DDMM and its longitude as DDDMM, so 3910 07640 becomes 3910.
// N/07640.  W. The blank line and the line of plain words check that the loader passes over what
// is no site.
const char* kSites =
    "KBWI   3910 07640  BALTIMORE-WASHINGTON INTL\r\n"
    "KDCA   3851 07702  WASHINGTON NATIONAL\r\n"
    "KIAD   3856 07727  WASHINGTON DULLES INTL\r\n"
    "KNAK   3859 07629  ANNAPOLIS\r\n"
    "KSBY   3820 07531  SALISBURY\r\n"
    "\r\n"
    "a line that is no station\r\n";

// Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives an
// empty string, so the failure shows up in the checks made after loading.
std::string readShipped(const std::string& name) {
    std::ifstream in(std::string(ZOLT_SOURCE_DIR) + "/data/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Nws : TncFixture {
    // West longitude is positive here. The range starts at 16, below the least one the loader
    // accepts, so that the widening to 32 can be seen.
    Nws() {
        // The map around Annapolis at 16 miles, as drawn (its cosine factor).
        s.op.cursorLat = 38.98f;
        s.op.cursorLon = 76.48f;
        s.op.viewRange = 16;
        s.map.cosLat = 0.7776;
        ts.writeFile("NWSposns.dat", kSites);
    }
};

TEST(NwsFiles, SitesAroundTheCursorJoinTheLists) {
    Nws f;
    ASSERT_TRUE(loadNwsSites(f.s, "NWSposns.dat"));
    EXPECT_EQ(f.s.op.viewRange, 32) << "the range is held between 32 and 256 miles";
    // KBWI, KDCA and KNAK remain, in file order. KDCA is about 26 nautical miles west of the
    // cursor (0.55 degrees x 0.7776 x 60), whereas KIAD, at 0.97 degrees, is about 45 and falls
    // outside.
    ASSERT_EQ(f.s.tab.positCount, 3);
    EXPECT_EQ(rtrim(f.s.tab.PositList[1]),
              "KBWI      201200 *201200/3910.  N/07640.  W_NWS in BALTIMORE-WASHINGTON INTL");
    EXPECT_EQ(rtrim(f.s.tab.PositList[2]).substr(0, 10), "KDCA      ");
    EXPECT_EQ(rtrim(f.s.tab.PositList[3]).substr(0, 10), "KNAK      ");
    EXPECT_EQ(rtrim(f.s.tab.LatestList[1]), "KBWI      201200 *201200/BALTIMORE-WASHINGTON INTL");
    EXPECT_EQ(rtrim(f.ts.row(25)), "");
    loadNwsSites(f.s, "NWSposns.dat");
    EXPECT_EQ(f.s.tab.positCount, 6) << "loaded twice, listed twice";
}

// An observation is matched to a listed site by its call and rewrites that site's line. The four
// records give one good reading, one impossible wind, one call that is not listed and one without
// the slashed fields.
TEST(NwsFiles, ObservationsFillTheSites) {
    Nws f;
    loadNwsSites(f.s, "NWSposns.dat");
    f.ts.writeFile("NWSDATA.TXT",
                   "KBWI SA1350 250 SCT 10 132/45/38/2710/992\r\n"
                   "KDCA SA1350 M 132/41/33/3712/990\r\n"
                   "KXYZ SA1350 132/41/33/2712/990\r\n"
                   "KNAK SA1350 no slashes here\r\n");
    ASSERT_TRUE(loadNwsData(f.s, "NWSDATA.TXT"));
    const auto& p = f.s.tab.PositList;
    // In 132/45/38/2710/992 the temperature is 45 and the dew point 38; 2710 splits into 270
    // degrees and a speed of 10, and B takes the last field, 992. The time 1350 goes into the
    // second stamp, while the first keeps the time of loading.
    EXPECT_EQ(rtrim(p[1]),
              "KBWI      201200 *201350/3910.  N/07640.  W_270/010/T045/D038/B992/NWS data");
    EXPECT_EQ(rtrim(p[2]), "KDCA      201200 *201350/3851.  N/07702.  W_NWS Wx garbled...")
        << "a wind from 370 degrees";
    EXPECT_EQ(rtrim(p[3]), "KNAK      201200 *201350/3859.  N/07629.  W_NWS Wx garbled...");
    EXPECT_EQ(rtrim(f.s.tab.LatestList[1]),
              "KBWI      201200 *201350/ SA250 SCT 10 132/45/38/2710/992");
    showWeather(f.s, 1);
    EXPECT_EQ(rtrim(f.ts.row(1)).substr(16), " KBWI     270:10 MPH 045\u00b0F Dp 038\u00b0");
}

TEST(NwsFiles, ShippedSamplesAroundTheDemoHome) {
    Nws f;
    for (const char* name : {"NWSposns.dat", "NWSDATA.TXT"})
        f.ts.writeFile(name, readShipped(name));
    ASSERT_TRUE(loadNwsSites(f.s, "NWSposns.dat"));
    ASSERT_TRUE(loadNwsData(f.s, "NWSDATA.TXT"));
    // Dulles lies beyond 32 miles; every other site has its observation.
    ASSERT_EQ(f.s.tab.positCount, 5);
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(f.s.tab.PositList[i]);
        // A record that could not be read would leave "NWS Wx garbled..." in the line, so this
        // text proves that the observation was decoded and not merely found.
        EXPECT_NE(f.s.tab.PositList[i].find("/NWS data"), std::string::npos);
    }
}

TEST(NwsFiles, MissingFileIsReportedAndLoadsNothing) {
    TncFixture f;
    EXPECT_FALSE(loadNwsSites(f.s, "NWSposns.dat"));
    EXPECT_FALSE(loadNwsData(f.s, "NWSDATA.TXT"));
    EXPECT_EQ(f.s.tab.positCount, 0);
    EXPECT_NE(f.s.op.errNum, 0);
    // Both loads fail, and row 1 names the file of the later one.
    EXPECT_NE(f.ts.row(1).find("NWSDATA.TXT-NotFound"), std::string::npos);
}

// Loading the sites may widen the view to 32 miles: the map for that view is drawn.
class NwsSitesMap : public MapFixture {};

// The view starts at 8 miles on the county map. Loading the sites widens it to 32, for which the
// state map is the right choice.
TEST_F(NwsSitesMap, AWiderRangeIsDrawnWithItsMap) {
    writeMapSet();
    loadMapList(s, false);
    t.writeFile("NWSposns.dat", "KXYZ   4005 07505  A TOWN\r\n");
    view(40, 75, 8);
    selectMap(s);
    ASSERT_EQ(currentName(), "COUNTY.MAP  ");
    t.type("G");
    wxMenu(s);
    EXPECT_EQ(s.op.viewRange, 32);
    EXPECT_EQ(currentName(), "STATE.MAP   ");
    // The slot is checked as well as the name, because the chosen map must also be the one loaded
    // for drawing.
    EXPECT_EQ(rtrim(s.map.slots[s.map.currentSlot].slotMapName), "STATE.MAP");
    EXPECT_EQ(s.tab.positCount, 1);
}

TEST(WxMenu, Commands) {
    TncFixture f;
    f.ts.type("Q");
    wxMenu(f.s);
    // Only the end of the output is compared, as other text may have been sent to the TNC before
    // the query.
    EXPECT_EQ(f.tnc->all().substr(f.tnc->all().size() - 5), "?WX?\r");
    f.ts.type("W25\r");
    wxMenu(f.s);
    EXPECT_EQ(f.s.cfg.windAlarm, 25);
    f.ts.type("W\r");  // nothing typed is 0, as for every number asked
    wxMenu(f.s);
    EXPECT_EQ(f.s.cfg.windAlarm, 0);
    f.ts.type("S");
    wxMenu(f.s);
    EXPECT_EQ(rtrim(f.ts.row(23)), " Not yet implemented..");
    f.ts.type("Lnowhere.txt\r");
    wxMenu(f.s);
    EXPECT_NE(f.ts.row(1).find("nowhere.txt-NotFound"), std::string::npos);
}

}  // namespace
}  // namespace zolt::testing
