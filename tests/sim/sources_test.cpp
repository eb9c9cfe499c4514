/*
 * Runs simulated radio traffic through a channel and reads it back as a host would, through a TNC
 * or the channel's log. Sources, either a recorded capture or a made-up set of stations, are added
 * to the channel, and each read of the TNC or poll of the channel lets those now due be heard. The
 * tests therefore step a manual clock second by second and read at each step. The last test
 * reaches the same simulation through the serial device factory.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "kisstnc/tnc.h"
#include "platform/clock.h"
#include "platform/serial.h"
#include "sim/channel.h"
#include "sim/replay.h"
#include "sim/scenario.h"
#include "sim/sim_device.h"

namespace zolt::tncsim {
namespace {

TEST(Replay, KeepsRecordedSpacingAndPlaysUntimedLinesOnePerSecond) {
    platform::ManualClock clock(1'800'000'000);
    Channel ch(&clock);
    Tnc tnc(ch);
    // The literal is split after \x03 because E and c are hex digits and would otherwise be taken
    // into the escape.
    tnc.write(
        "\x03"
        "Echo off\rAUTOLF off\r");
    // Recorded times give only the spacing, not the time of day at which a line plays. The blank
    // line takes no second of its own: B1BB plays at 5 and C1CC at 6.
    ch.addSource(
        std::make_unique<Replay>("23:59:58 A1AA>ZOLT,RELAY*:one\r\n"
                                 "00:00:03 B1BB>ZOLT:two\n"  // five seconds later, across midnight
                                 "\n"
                                 "C1CC>ZOLT:three\n"
                                 "garbage that is no frame\n"
                                 "00:10:00 D1DD>ZOLT,wide*:four\n"));
    // Discards the replies to the setup commands, so that the empty reads below speak for the
    // replay alone.
    tnc.read();
    // Nothing plays while the host is still setting its TNC up.
    clock.advance(30);
    EXPECT_EQ(tnc.read(), "");
    EXPECT_TRUE(ch.log().empty());
    tnc.write("conv\r");
    EXPECT_EQ(tnc.read(), "");
    clock.advance(Replay::kLeadIn);
    EXPECT_EQ(tnc.read(), "A1AA>ZOLT,RELAY*:one\r");  // a moment later
    std::vector<std::pair<double, std::string>> heard;
    for (int t = 0; t <= 12; ++t) {
        std::string out = tnc.read();
        if (!out.empty()) heard.push_back({t, out});
        clock.advance(1);
    }
    // Offsets: 0, 5, 6, 7, then 8: one second after the untimed line, as timed lines keep
    // their spacing only from a timed line.
    std::vector<std::pair<double, std::string>> want = {
        {5, "B1BB>ZOLT:two\r"},
        {6, "C1CC>ZOLT:three\r"},
        {7, "garbage that is no frame\r"},
        {8, "D1DD>ZOLT,wide*:four\r"},  // printed as recorded, lower case and all
    };
    EXPECT_EQ(heard, want);
    ASSERT_EQ(ch.log().size(), 5u);
    EXPECT_EQ(monitorLine(ch.log()[0].frame, false), "A1AA>ZOLT,RELAY*:one");
    // Entry 3 is the garbage line, so this is D1DD, whose lower-case path keeps it as raw text.
    EXPECT_TRUE(ch.log()[4].frame.raw);
}

TEST(Replay, ReplayedFramesAreNotRelayedAgainAndAMissingFileIsReported) {
    platform::ManualClock clock(1'800'000'000);
    Channel ch(&clock);
    ch.addStandardDigipeaters();
    ch.addSource(std::make_unique<Replay>("A1AA>ZOLT,RELAY,WIDE:x\n"));
    // With no TNC in this test, the host is declared ready by hand; the replay waits for that
    // before it starts its lead-in.
    ch.hostReady();
    for (int i = 0; i < 5; ++i, clock.advance(1)) ch.poll();
    // The path still has RELAY and WIDE unused and the standard digipeaters are present, so a
    // relayed copy would show up as a second entry.
    EXPECT_EQ(ch.log().size(), 1u);
    std::string text, why;
    EXPECT_FALSE(Replay::load("/nonexistent/capture.cap", text, why));
    EXPECT_NE(why.find("/nonexistent/capture.cap"), std::string::npos);
}

TEST(Replay, TheShippedCapturePlaysWhole) {
    std::string text, why;
    ASSERT_TRUE(
        Replay::load(std::string(ZOLT_SOURCE_DIR) + "/data/captures/bay-evening.cap", text, why))
        << why;
    Replay r(text);
    ASSERT_GT(r.size(), 10u);
    for (size_t i = 1; i < r.size(); ++i) EXPECT_GT(r.offset(i), r.offset(i - 1));
}

// Reads a time-stamped or fixed report the way the station's decoder positions it.
bool positionOf(const std::string& info, double& lat, double& lon) {
    size_t at;
    // The time stamp fills columns 1 to 7, so the position starts at 8. It is 19 characters long,
    // with the latitude, table, longitude and symbol, hence the minimum of 27.
    if (!info.empty() && info[0] == '@' && info.size() >= 27 && info[7] == '/')
        at = 8;
    else if ((at = info.find('!')) != std::string::npos)
        at += 1;
    else
        return false;
    if (info.size() < at + 19 || info[at + 4] != '.' ||
        (info[at + 8] != '/' && info[at + 8] != '\\'))
        return false;
    // Degrees and decimal minutes: 3858.80N gives 38 + 58.80 / 60 = 38.98. West longitudes come
    // out positive, as the caller expects.
    lat = std::stod(info.substr(at, 2)) + std::stod(info.substr(at + 2, 5)) / 60;
    lon = std::stod(info.substr(at + 9, 3)) + std::stod(info.substr(at + 12, 5)) / 60;
    return info[at + 7] == 'N' && info[at + 17] == 'W';
}

TEST(DemoScenario, ProducesWellFormedReportsAroundHome) {
    platform::ManualClock clock;
    // The day set here is the 20 that the time stamps are checked for below.
    clock.setCivil(2026, 12, 20, 19, 0, 0);
    Channel ch(&clock);
    ch.addStandardDigipeaters();
    ch.addSource(std::make_unique<DemoScenario>());
    Tnc tnc(ch);
    tnc.write(
        "\x03"
        "Echo off\rAUTOLF off\r");
    tnc.read();
    std::string out;
    for (int s = 0; s < 3600; ++s, clock.advance(1)) out += tnc.read();

    std::set<std::string> sources, moving, weather;
    size_t start = 0;
    for (size_t cr; (cr = out.find('\r', start)) != std::string::npos; start = cr + 1) {
        std::string line = out.substr(start, cr - start);
        if (line.empty()) continue;  // the end of the prompt's line
        Frame f;
        ASSERT_TRUE(parseMonitorLine(line, f)) << line;
        // Parsing and printing must give back the same line, so nothing in it is lost on the way
        // through a frame.
        EXPECT_EQ(monitorLine(f, false), line);
        EXPECT_LE(line.size(), 128u) << line;
        sources.insert(f.source);
        double lat, lon;
        if (positionOf(f.info, lat, lon)) {
            // Within about 40 miles of 38.98 N, 76.48 W.
            EXPECT_LT(std::hypot(lat - 38.98, (lon - 76.48) * 0.78), 0.7) << line;
        }
        const std::string& i = f.info;
        // Column 26 is the symbol, 8 + 18. An underscore there marks weather, where the columns
        // that follow are not a course and speed.
        if (i[0] == '@' && i[26] != '_') {
            // Course, "/", speed: the columns the decoder reads.
            EXPECT_EQ(i.substr(7, 1), "/") << line;
            EXPECT_EQ(i[30], '/') << line;
            EXPECT_TRUE(std::isdigit(i[27]) && std::isdigit(i[31]) && std::isdigit(i[33])) << line;
            EXPECT_EQ(i.substr(1, 2), "20") << line;  // day of the month
            moving.insert(f.source);
        }
        if (i.find("_") != std::string::npos && i.find("/T") != std::string::npos)
            weather.insert(f.source);
    }
    EXPECT_GE(sources.size(), 25u);
    EXPECT_GE(moving.size(), 8u);
    EXPECT_GE(weather.size(), 3u);
}

TEST(DemoScenario, MovingStationsFollowTheirRoutes) {
    DemoScenario sc;
    const ScenarioStation& car = sc.stations()[0];
    int c1 = 0;
    Point a = sc.where(car, 1000, &c1);
    Point b = sc.where(car, 1060, nullptr);
    // Degrees times 60 gives minutes of latitude, each counted as a mile.
    double miles = std::hypot((b.lat - a.lat) * 60, (b.lon - a.lon) * 60 * 0.78);
    EXPECT_NEAR(miles, car.mph / 60, 0.1);  // one minute at its speed
    EXPECT_GE(c1, 1);
    // North is 360, never 0.
    EXPECT_LE(c1, 360);
    EXPECT_EQ(latText(38.98), "3858.80N");
    // 0.4999999 of a degree is 29.999994 minutes, which must round up to 30.00.
    EXPECT_EQ(lonText(76.4999999), "07630.00W");
}

TEST(DemoScenario, AnswersQueriesAndAcknowledgesMessages) {
    platform::ManualClock clock(1'800'000'000);
    Channel ch(&clock);
    ch.addSource(std::make_unique<DemoScenario>());
    Tnc tnc(ch, "KB3XYZ");
    tnc.write(
        "\x03"
        "Echo off\rUN ZOLT\rconv\r");
    for (int s = 0; s < 120; ++s, clock.advance(1)) tnc.read();  // everyone heard once
    // Marks the log here so that the opening transmissions are not counted as answers.
    size_t before = ch.log().size();
    // A query to everyone, then a message to one station, its call padded to nine columns. The 7
    // after the brace is the message number, which comes back as ack7.
    tnc.write("?ZOLT?\rW3ZLM    :hello there{7\r");
    for (int s = 0; s < 70; ++s, clock.advance(1)) tnc.read();  // answers come within 65 s
    int acks = 0, answers = 0;
    for (size_t i = before; i < ch.log().size(); ++i) {
        const Frame& f = ch.log()[i].frame;
        // Matched on the whole text and counted, so a repeated acknowledgement fails the test as
        // well as a missing one.
        if (f.source == "W3ZLM" && f.info == "KB3XYZ   :ack7") ++acks;
        if (f.source == "KC3ZLA-9" || f.source == "KB3ZLE-5" || f.source == "KD3ZLK") ++answers;
    }
    EXPECT_EQ(acks, 1);
    EXPECT_GE(answers, 3);
}

TEST(SimDevice, OptionsAndTheDeviceKind) {
    SimOptions opt;
    std::string why;
    ASSERT_TRUE(parseSimOptions("aea,nodigi,call=kb3xyz,replay=/tmp/x.cap", opt, why));
    EXPECT_TRUE(opt.aea);
    EXPECT_FALSE(opt.digis);
    EXPECT_EQ(opt.call, "KB3XYZ");
    EXPECT_EQ(opt.replayFile, "/tmp/x.cap");
    for (const char* bad : {"loud", "call=NOT_A_CALL", "replay="}) {
        SimOptions o;
        EXPECT_FALSE(parseSimOptions(bad, o, why)) << bad;
        EXPECT_FALSE(why.empty());
    }

    platform::ManualClock clock(1'800'000'000);
    // Must come before the factory call, which finds the device by the sim prefix and hands it the
    // text after the colon.
    registerSimDevice(clock);
    auto port = platform::makeSerialDevice("sim:quiet,call=KB3XYZ", why);
    ASSERT_TRUE(port);
    ASSERT_TRUE(port->open(9600));
    port->write(
        "\x03"
        "Echo off\rMYCALL\r");
    // Echo is still on while its own command arrives, so that command is echoed; MYCALL is not,
    // and only its answer appears. AUTOLF is left alone here, hence the line feeds.
    EXPECT_EQ(port->readAll(), "\r\ncmd:Echo off\r\ncmd:MYCALL KB3XYZ\r\ncmd:");
    // A capture that cannot be read fails when the device is made, before any open.
    EXPECT_FALSE(platform::makeSerialDevice("sim:replay=/nonexistent.cap", why));
}

}  // namespace
}  // namespace zolt::tncsim
