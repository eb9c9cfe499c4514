/*
 * Checks a simulated direction finder from its option text to the bytes it sends. The options give
 * the true bearing, noise, design, rate and seed; sampling scatters the bearing, the design
 * decides its text, and the serial port sends that text at the set rate. Time moves only when a
 * test sets the manual clock.
 */
#include "sim/sim_df.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/clock.h"

namespace zolt::simdf {
namespace {

TEST(SimDfOptions, ReadsWhatItKnowsAndRefusesTheRest) {
    Options o;
    std::string why;
    ASSERT_TRUE(parseOptions("bearing=225,noise=4.5,design=vorka,rate=5,seed=7", o, why));
    EXPECT_EQ(o.bearing, 225);
    EXPECT_EQ(o.noise, 4.5);
    EXPECT_EQ(o.design, Design::Vorka);
    EXPECT_EQ(o.rate, 5);
    EXPECT_EQ(o.seed, 7u);
    ASSERT_TRUE(parseOptions("", o, why));  // the kind alone keeps the defaults
    for (const char* bad : {"bearing=400", "bearing=x", "noise=-1", "design=other", "rate=0",
                            "colour=red", "bearing"}) {
        Options d;
        // Cleared so that a message left by the previous bad option cannot pass for this one's.
        why.clear();
        EXPECT_FALSE(parseOptions(bad, d, why)) << bad;
        EXPECT_NE(why.find("sim-df"), std::string::npos) << bad;
    }
}

TEST(SimDfOutput, EachDesignInItsOwnForm) {
    const struct {
        Design design;
        double bearing;
        const char* text;
    } cases[] = {
        {Design::DopplerSystems, 225, "225\r"},
        {Design::DopplerSystems, 7.4, "007\r"},
        {Design::DopplerSystems, 359.6, "000\r"},
        {Design::Vorka, 0, "@"},
        {Design::Vorka, 90, "D"},
        {Design::Vorka, 225, "J"},
        {Design::Vorka, 337.5, "O"},
        {Design::Vorka, 350, "@"},  // nearest sixteenth
    };
    // Whole degrees wrap, so 359.6 rounds to 360 and prints as 000. Vorka counts letters from @ in
    // steps of 22.5 degrees: 225 / 22.5 = 10 gives J, while 350 / 22.5 = 15.6 rounds to 16, which
    // is @ again.
    for (const auto& c : cases) EXPECT_EQ(sampleText(c.design, c.bearing), c.text) << c.bearing;
}

TEST(SimDfNoise, ScattersAroundTheTrueBearingTheSameWayForTheSameSeed) {
    Options o;
    o.bearing = 10;
    o.noise = 6;
    double sum = 0, sq = 0;
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
        double d = sampleBearing(o, i) - o.bearing;
        // With a true bearing of 10, a sample of 358 differs by 348, which becomes -12.
        if (d > 180) d -= 360;  // north wraps
        sum += d;
        sq += d * d;
    }
    // The mean of 4000 samples strays by about 6 / sqrt(4000) = 0.1, so 0.5 leaves ample room.
    EXPECT_NEAR(sum / n, 0, 0.5);
    EXPECT_NEAR(std::sqrt(sq / n), 6, 0.5);
    EXPECT_EQ(sampleBearing(o, 17), sampleBearing(o, 17));
    Options other = o;
    other.seed = 2;
    EXPECT_NE(sampleBearing(o, 17), sampleBearing(other, 17));
    o.noise = 0;
    EXPECT_EQ(sampleBearing(o, 17), 10);
}

TEST(SimDfSerial, SendsAtItsRateAndKeepsOnlyABufferfulAfterAPause) {
    platform::ManualClock clock;
    clock.set(1000);
    Options o;
    o.bearing = 90;
    SimDfSerial port(clock, o);
    ASSERT_TRUE(port.open(300));
    EXPECT_EQ(port.waiting(), 0);
    clock.set(1005);
    std::string fiveSeconds;  // two a second
    for (int i = 0; i < 10; ++i) fiveSeconds += "090\r";
    EXPECT_EQ(port.readAll(), fiveSeconds);
    // An hour at two four-byte records a second would be 28800 bytes.
    clock.set(1005 + 3600);
    std::string later = port.readAll();
    EXPECT_EQ(later.size(), SimDfSerial::kBuffered);
    EXPECT_EQ(later.substr(0, 4), "090\r");  // whole records still
}

}  // namespace
}  // namespace zolt::simdf
