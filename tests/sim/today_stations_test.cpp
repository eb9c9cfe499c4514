// The demo's stations of today's forms: what each puts on the air, and the answer to a
// message in today's form.
#include "sim/today_stations.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "kisstnc/tnc.h"
#include "platform/clock.h"
#include "sim/channel.h"
#include "sim/scenario.h"

namespace zolt::tncsim {
namespace {

TEST(TodayStations, EachSendsItsFormAndMessagesInTodaysFormAreAnswered) {
    platform::ManualClock clock(1'800'000'000);
    Channel ch(&clock);
    ch.addSource(std::make_unique<DemoScenario>());
    Tnc tnc(ch, "KB3XYZ");
    tnc.write(
        "\x03"
        "Echo off\rUN ZOLT\rconv\r");
    for (int s = 0; s < 330; ++s, clock.advance(1)) tnc.read();  // everyone heard once
    std::map<std::string, Frame> last;
    for (const auto& l : ch.log()) last[l.frame.source] = l.frame;
    ASSERT_TRUE(last.count("KB3ZTA-9") && last.count("KC3ZTB-7") && last.count("N3ZTC") &&
                last.count("W3ZTD") && last.count("KA3ZTE") && last.count("N3ZTF"));
    // Compressed: "!", the table, 8 base-91 characters, symbol, course, speed, type.
    EXPECT_EQ(last["KB3ZTA-9"].info.substr(0, 2), "!/");
    EXPECT_EQ(last["KB3ZTA-9"].info[10], '>');
    // The latitude in the destination: near 38.9 N, "In Service" (bits 1 0 1).
    const std::string& dest = last["KC3ZTB-7"].dest;
    ASSERT_EQ(dest.size(), 6u);
    EXPECT_EQ(dest[0], 'S');  // 3, with its message bit
    EXPECT_TRUE(dest[1] == '8' || dest[1] == '9');
    EXPECT_EQ(last["KC3ZTB-7"].info[0], '`');
    EXPECT_EQ(last["N3ZTC"].info.substr(0, 1), "=");
    EXPECT_NE(last["W3ZTD"].info.find("_"), std::string::npos);
    EXPECT_EQ(last["KA3ZTE"].info.substr(0, 11), ";REGATTA  *");
    EXPECT_EQ(last["N3ZTF"].info[0], '>');

    size_t before = ch.log().size();
    tnc.write(":N3ZTC    :hello there{ab1\r");
    for (int s = 0; s < 15; ++s, clock.advance(1)) tnc.read();
    int acks = 0;
    for (size_t i = before; i < ch.log().size(); ++i) {
        const Frame& f = ch.log()[i].frame;
        if (f.source == "N3ZTC" && f.info == ":KB3XYZ   :ackab1") ++acks;
    }
    EXPECT_EQ(acks, 1);
}

}  // namespace
}  // namespace zolt::tncsim
