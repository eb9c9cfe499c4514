// The simulated sensor devices as the station sees them on its sensor port.
#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "forms/text.h"
#include "platform/serial.h"
#include "sensors/gps.h"
#include "sensors/nmea_fields.h"
#include "sim/sim_gps.h"
#include "sim/sim_wx.h"
#include "station/station.h"
#include "support/test_station.h"

namespace zolt::testing {
namespace {

TEST(SimGps, SentencesOfAReceiverDrivingItsLoop) {
    simgps::Route r;
    std::string text = simgps::sentencesAt(r, 1800000000);
    auto sentences = nmeaSentences(text);
    ASSERT_EQ(sentences.size(), 4u);
    for (auto s : sentences) {
        std::string_view body;
        EXPECT_TRUE(checkedSentence(s, body)) << s;
    }
    EXPECT_EQ(sentences[0].substr(0, 6), "$GPGGA");
    EXPECT_EQ(sentences[2].substr(0, 6), "$GPRMC");
    // A loop of a mile round its centre: never further, and moving.
    simgps::Fix a = simgps::fixAt(r, 0), b = simgps::fixAt(r, 60);
    // A minute of latitude is a nautical mile, so 1/60 degree, about 0.0167, is the radius, with 1
    // % to spare. Degrees of longitude are shorter here, so the same mile spans more of them: the
    // division by 0.77 gives about 0.0219.
    for (const auto& f : {a, b}) {
        EXPECT_NEAR(f.lat, r.lat, 1.01 / 60);
        EXPECT_NEAR(f.lon, r.lon, 1.01 / 60 / 0.77);
    }
    EXPECT_GT(std::abs(a.lat - b.lat) + std::abs(a.lon - b.lon), 0.005);
    // Without speed the fix is the centre itself, compared exactly, and not a point on the loop.
    r.speedKnots = 0;
    EXPECT_EQ(simgps::fixAt(r, 60).lat, r.lat);
}

TEST(SimGps, Options) {
    simgps::Route r;
    std::string why;
    EXPECT_TRUE(simgps::parseRouteOptions("lat=40.5,lon=-105.1,radius=3,speed=10,talker=GN,zone=1",
                                          r, why));
    EXPECT_EQ(r.lat, 40.5);
    EXPECT_EQ(r.lon, -105.1);
    EXPECT_EQ(r.talker, "GN");
    for (const char* bad : {"lat=95", "speed=fast", "talker=G", "colour=red", "radius=-1"}) {
        simgps::Route x;
        EXPECT_FALSE(simgps::parseRouteOptions(bad, x, why)) << bad;
        EXPECT_NE(why.find("sim-gps"), std::string::npos);
    }
}

TEST(SimGps, MovesTheOwnStationThroughTheMainLoop) {
    TestStation t;
    Station& s = t.st();
    // The kind has to be registered before makeSerialDevice can find "sim-gps" by its name.
    simgps::registerSimGpsDevice(t.clock());
    std::string why;
    auto dev = platform::makeSerialDevice("sim-gps:speed=120", why);
    ASSERT_TRUE(dev) << why;
    t.io().setCom(2, std::move(dev));
    s.cfg.gpsOn = true;
    s.cfg.tncPresent = false;
    s.cfg.refreshPeriod = 5;
    s.periodicHook = periodicJob;
    s.tab.PositList[0] = padTo("N0ME      201200 @201200/0000.00N/00000.00W-NewUser", 80);
    s.auxPort().open(4800);
    std::vector<std::string> seen;
    // Sixty seconds of station time. A position is kept only when it differs from the one before,
    // so seen counts changes and not passes.
    for (double end = s.now() + 60; s.now() < end;) {
        if (!mainLoopPass(s)) s.io.idle(0.05);
        // Counted from 0, the position starts at 25, after the call, the stamp and "/", and
        // "0000.00N/00000.00W" is 18 long.
        std::string pos = s.tab.PositList[0].substr(25, 18);
        if (seen.empty() || seen.back() != pos) seen.push_back(pos);
    }
    EXPECT_GE(seen.size(), 5u) << "a new position about every reading";
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_EQ(seen[i].substr(0, 3), "385") << seen[i];  // near Annapolis, 38 58.7 N
    // The row is padded to 80 columns, so it is trimmed before its last 13 characters are taken.
    EXPECT_EQ(rtrim(s.tab.PositList[0]).substr(rtrim(s.tab.PositList[0]).size() - 13),
              "/ZOLT/RMC Fix");
}

TEST(SimWx, DeviceKindWithItsOptions) {
    TestStation t;
    simwx::registerSimWxDevice(t.clock());
    std::string why;
    auto dev = platform::makeSerialDevice("sim-wx:dir=4,wind=12,temp=-5,kph", why);
    ASSERT_TRUE(dev) << why;
    dev->open(2400);
    // The device goes by the test's clock; after 1.5 s exactly one record is waiting.
    t.clock().advance(1.5);
    EXPECT_EQ(dev->readAll(), "#4133300000000\r\n");
    // An unknown pattern gives no device at all, and the reason quotes the option as it was
    // written.
    EXPECT_FALSE(platform::makeSerialDevice("sim-wx:pattern=storm", why));
    EXPECT_NE(why.find("sim-wx: bad option \"pattern=storm\""), std::string::npos);
}

}  // namespace
}  // namespace zolt::testing
