// The own receiver on the sensor port and on the TNC's line: what a reading pass takes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "forms/text.h"
#include "sensors/gps.h"
#include "sensors/nmea_decode.h"
#include "station/station.h"
#include "tnc/receive.h"
#include "tnc/tnc_fixture.h"

namespace zolt::testing {
namespace {

const std::string kOwn = "N0ME      201200 @201200/4903.50N/07201.75W-000/000Home";

std::vector<std::string> fixtureLines() {
    std::ifstream in(std::string(ZOLT_SOURCE_DIR) + "/tests/sensors/fixtures/receiver.nmea",
                     std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line + "\n");  // the CR stays on the line
    return lines;
}

struct Receiver : TncFixture {
    Receiver() {
        s.cfg.gpsOn = true;
        ts.com2().open(4800);
    }
    // What the main loop does: a pass when enough waits, the held fix after 2 s.
    void run() {
        if (s.auxPort().waiting() + static_cast<int>(s.sensors.auxRxBuffer.size()) > 40)
            readGpsPort(s);
        ts.clock().advance(1);
        if (s.tm.fixPendingTime != 0 && elapsed(s.now(), s.tm.fixPendingTime, 2))
            completeHeldFix(s);
    }
    std::string own() { return rtrim(s.tab.PositList[0]); }
};

// The receiver loses its fix once: its GGA then repeats the last position, which is kept
// labelled as such, and the void RMC and GLL (elsewhere) move nothing.
TEST(GpsPort, RecordedReceiverMovesTheOwnStationAndOnlyByGoodFixes) {
    Receiver f;
    std::vector<std::string> seen;
    for (const auto& line : fixtureLines()) {
        f.ts.com2().feed(line);
        f.run();
        if (seen.empty() || seen.back() != f.own()) seen.push_back(f.own());
    }
    for (int i = 0; i < 3; ++i) f.run();
    EXPECT_EQ(f.own(), "N0ME      201200 z201200/3858.97N/07628.62W-045/025/ZOLT/RMC Fix");
    for (const auto& own : seen) EXPECT_EQ(own.find("3900.00N"), std::string::npos) << own;
    int lastFixes = 0;
    for (const auto& own : seen) {
        if (own.find("/Last gps fix") == std::string::npos) continue;
        ++lastFixes;
        EXPECT_EQ(own.substr(25, 18), "3858.85N/07628.75W") << own;
    }
    EXPECT_EQ(lastFixes, 1);
    // Every epoch with a good fix moved the station.
    EXPECT_GE(seen.size(), 6u);
    EXPECT_FALSE(f.s.op.newUser);
    EXPECT_EQ(f.ts.row(1).substr(59, 21), " Getting NMEA fix... ");
}

TEST(GpsPort, SentenceSplitAcrossTwoPassesIsTakenWhole) {
    Receiver f;
    std::string rmc = "$GPRMC,120001.00,A,3858.8000,N,07628.8000,W,25.0,045.0,201226,,,A*70\r\n";
    f.ts.com2().feed(rmc.substr(0, 45));
    f.run();
    EXPECT_EQ(f.own(), kOwn);
    f.ts.com2().feed(rmc.substr(45));
    f.run();
    EXPECT_EQ(f.own(), "N0ME      201200 z201200/3858.80N/07628.80W-045/025/ZOLT/RMC Fix");
}

TEST(GpsPort, BacklogIsDiscardedUpToTheLastFewHundredCharacters) {
    Receiver f;
    // Noise without line ends, then a fix: the noise is old news and goes unread.
    f.ts.com2().feed(std::string(2000, 'x') + "\r\n" +
                     "$GPRMC,120001.00,A,3858.8000,N,07628.8000,W,25.0,045.0,201226,,,A*70\r\n");
    readGpsPort(f.s);
    EXPECT_EQ(f.own(), "N0ME      201200 z201200/3858.80N/07628.80W-045/025/ZOLT/RMC Fix");
    EXPECT_LE(f.s.sensors.auxRxBuffer.size(), 500u);
}

TEST(GpsPort, FloodFasterThanThePassReadsHoldsLittleAndTheNextFixIsTaken) {
    Receiver f;
    // Each look at a network device brings up to 64 KB while a pass takes one line off.
    std::string flood;
    for (int i = 0; flood.size() < 200'000; ++i)
        flood += "KD9FFF>ZOLT,RELAY*,WIDE:@201200/3859.10N/07630.20W>088/036/flood " +
                 std::to_string(i) + "\r";
    const std::string rmc =
        "$GPRMC,120001.00,A,3858.8000,N,07628.8000,W,25.0,045.0,201226,,,A*70\r\n";
    f.ts.com2().feed(flood + rmc + flood);
    readGpsPort(f.s);
    EXPECT_LE(f.s.sensors.auxRxBuffer.size(), 4096u);
    f.run();
    f.run();
    f.ts.com2().feed(rmc);
    f.run();
    EXPECT_EQ(f.own(), "N0ME      201200 z201200/3858.80N/07628.80W-045/025/ZOLT/RMC Fix");
}

TEST(GpsPort, ReceiverThatStopsLeavesTheLastFixAndNothingWaits) {
    Receiver f;
    f.ts.com2().feed("$GPGGA,120001.00,3858.8000,N,07628.8000,W,1,08,0.9,12.3,M,-33.0,M,,*6D\r\n");
    f.run();
    double before = f.s.now();
    for (int i = 0; i < 5; ++i) f.run();
    EXPECT_LT(f.s.now() - before, 6);
    EXPECT_EQ(f.own(),
              "N0ME      201200 z201200/3858.80N/07628.80W-GGA/NUL/12.3 Altitude/ZOLT/GGA FIX");
}

TEST(GpsPort, SharedPortHandsTheLineToTheGpsAndBack) {
    TncFixture f;
    f.s.cfg.hspOn = f.s.cfg.spmOn = true;
    f.s.cfg.refreshPeriod = 30;
    f.s.tm.auxReadTime = f.s.now() - 31;
    hspToggle(f.s);
    EXPECT_FALSE(f.tnc->dtr()) << "the GPS has the line";
    EXPECT_EQ(f.ts.row(1).substr(59, 21), " Toggling for NMEA...");
    // Its sentences arrive on the TNC port; a complete fix gives the line back.
    processLine(f.s, "$GPRMC,120001.00,A,3858.8000,N,07628.8000,W,25.0,045.0,201226,,,A*70");
    EXPECT_TRUE(f.tnc->dtr());
    EXPECT_TRUE(f.tnc->rts());
    EXPECT_EQ(rtrim(f.s.tab.PositList[0]),
              "N0ME      201200 z201200/3858.80N/07628.80W-045/025/ZOLT/RMC Fix");

    // A GPS that stays silent: the line goes back to the TNC 2 s after it was handed over.
    f.s.tm.auxReadTime = f.s.now() - 31;
    hspToggle(f.s);
    ASSERT_FALSE(f.tnc->dtr());
    f.ts.clock().advance(1);
    hspToggle(f.s);
    EXPECT_FALSE(f.tnc->dtr());
    f.ts.clock().advance(1.5);
    hspToggle(f.s);
    EXPECT_TRUE(f.tnc->dtr());
}

TEST(GpsPort, DgpsCorrectionsGoToTheReceiverWhenAsked) {
    TncFixture f;
    f.ts.com2().open(4800);
    const std::string line =
        "N0ABC>DGPS:\x01\x02"
        "correction bytes";
    processLine(f.s, line);
    EXPECT_EQ(f.ts.com2().takeWritten(), "") << "passing corrections is off";
    EXPECT_NE(f.ts.row(1).find(" DGPS ACTIVE ON FREQ"), std::string::npos);
    f.s.cfg.dgpsOn = f.s.cfg.gpsOn = true;
    processLine(f.s, line);
    EXPECT_EQ(f.ts.com2().takeWritten(),
              "\x01\x02"
              "correction bytes");
}

}  // namespace
}  // namespace zolt::testing
