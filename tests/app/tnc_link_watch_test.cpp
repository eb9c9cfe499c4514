// The TNC's link as the main loop keeps it: a TNC that is missing at start or lost later is
// said once (row 1, row 25, standard error), nothing is sent to the void meanwhile, and when the
// link comes back the TNC is set up again and what fell due goes out once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_loop.h"
#include "forms/text.h"
#include "station/station.h"
#include "support/test_station.h"
#include "tnc/tnc_link.h"

namespace zolt::testing {
namespace {

struct Watched {
    TestStation ts;
    Station& s = ts.st();
    platform::ScriptedSerial& tnc = ts.com1();
    std::vector<std::string> reports;

    Watched() {
        ts.io().onReport = [this](const std::string& r) { reports.push_back(r); };
        tnc.setTimeSource([this] { return ts.clock().wallTime(); });
        s.cfg.myCall = "N0ME     ";
        s.cfg.unprotoPath = "RELAY,WIDE";
        s.sw.xmitEnabled = true;
        s.tab.PositList[0] = padTo("N0ME      201200 @201200/4903.50N/07201.75W-000/000Home", 80);
        s.tab.LatestList[0] = padTo("N0ME      201200 @201200/ZOLT 6.0 on line.", 120);
    }
    // The main loop for a while of program time.
    void run(double seconds) {
        double end = ts.clock().wallTime() + seconds;
        while (ts.clock().wallTime() < end)
            if (!mainLoopPass(s)) s.io.idle(0.05);
    }
    std::string rowFrom60() { return ts.row(1).substr(59); }
    static int count(const std::string& in, const std::string& what) {
        int n = 0;
        for (size_t at = in.find(what); at != std::string::npos; at = in.find(what, at + 1)) ++n;
        return n;
    }
};

const char* kBeacon = "ZOLT 6.0 on line.\r";
const char* kSetUp = "UN ZOLT VIA RELAY,WIDE\r";

TEST(TncLinkWatch, AMissingTncIsSaidOnceAndSetUpWhenItComes) {
    Watched w;
    w.tnc.openFails = true;
    w.s.op.queryCountdown = 2;  // the start-up queries wait for the TNC too
    openPorts(w.s);
    EXPECT_EQ(w.rowFrom60(), padTo(" TNC not reachable", 21));
    EXPECT_NE(w.ts.row(25).find("TNC not reachable (COM1 scripted: no such device)"),
              std::string::npos);
    EXPECT_EQ(w.reports, std::vector<std::string>{"zolt: TNC not reachable (COM1 scripted: no "
                                                  "such device); trying again"});
    w.run(60);
    EXPECT_EQ(w.reports.size(), 1u);  // tried again quietly
    EXPECT_EQ(w.rowFrom60(), padTo(" TNC not reachable", 21));
    // No warning about a missing digipeat covers the reason.
    EXPECT_NE(w.ts.row(25).find("TNC not reachable (COM1 scripted"), std::string::npos);
    EXPECT_EQ(w.tnc.written(), "");
    EXPECT_GT(w.tnc.opens, 5);

    w.tnc.openFails = false;
    w.run(40);
    ASSERT_EQ(w.reports.size(), 2u);
    EXPECT_EQ(w.reports[1], "zolt: TNC link restored (COM1 scripted)");
    std::string out = w.tnc.written();
    EXPECT_EQ(Watched::count(out, kSetUp), 1) << out;
    EXPECT_EQ(Watched::count(out, "MYCALL N0ME\r"), 2);  // the set-up and the beacon's
    EXPECT_EQ(Watched::count(out, kBeacon), 1);
    EXPECT_EQ(Watched::count(out, "?ZOLT?\r"), 2);
    EXPECT_LT(out.find(kSetUp), out.find(kBeacon));
}

TEST(TncLinkWatch, ALostLinkHoldsWhatFallsDueAndTheTncIsSetUpAgainOnItsReturn) {
    Watched w;
    openPorts(w.s);
    w.run(10);
    EXPECT_EQ(Watched::count(w.tnc.takeWritten(), kBeacon), 1);
    auto& t = w.s.traffic;
    t.outCount = 1;
    t.OutgoingList[1] = "N0DEF    :hello{1";
    t.outInterval[1] = 8;
    t.outNextTime[1] = w.s.now() + 20;
    w.s.tm.nextBeaconTime = w.s.now() + 30;
    w.s.tm.nextPosTime = w.s.now() + 3000;

    // A packet that came before the link went is decoded, and row 25 then says why.
    w.tnc.feed("N0DEF>ZOLT,RELAY:>last words\r");
    w.tnc.linkFails = true;
    w.tnc.openFails = true;
    w.run(1);
    EXPECT_EQ(w.rowFrom60(), padTo(" TNC link lost", 21));
    EXPECT_NE(w.ts.row(25).find("TNC link lost (COM1 scripted: device gone)"), std::string::npos);
    EXPECT_NE(w.s.tab.LatestList[1].find(">last words"), std::string::npos);
    EXPECT_EQ(w.reports, std::vector<std::string>{"zolt: TNC link lost (COM1 scripted: device "
                                                  "gone); trying again"});
    double due = t.outNextTime[1];
    w.run(120);
    EXPECT_EQ(w.tnc.written(), "");
    EXPECT_EQ(w.reports.size(), 1u);
    EXPECT_EQ(t.outInterval[1], 8);  // nothing counted as sent
    EXPECT_EQ(t.outNextTime[1], due);
    EXPECT_EQ(w.rowFrom60(), padTo(" TNC link lost", 21));

    w.tnc.openFails = false;
    for (int i = 0; i < 40 && w.reports.size() < 2; ++i) w.run(1);
    ASSERT_EQ(w.reports.size(), 2u);
    EXPECT_EQ(w.reports[1], "zolt: TNC link restored (COM1 scripted)");
    w.run(8);  // the next transmit job
    std::string out = w.tnc.written();
    EXPECT_EQ(Watched::count(out, kSetUp), 1) << out;
    EXPECT_EQ(Watched::count(out, kBeacon), 1) << out;  // due twice over, sent once
    EXPECT_EQ(Watched::count(out, "N0DEF    :hello{1\r"), 1) << out;
    EXPECT_LT(out.find(kSetUp), out.find(kBeacon));
    EXPECT_EQ(t.outInterval[1], 14);  // its schedule goes on from there
    w.run(10);
    EXPECT_EQ(w.rowFrom60().substr(0, 6), " ToGo:");  // the countdowns are back after a while
}

// A link that comes back and goes again before the station could use it is one outage: said
// once, and not restored until it stays.
TEST(TncLinkWatch, ALinkThatFlapsIsOneOutage) {
    Watched w;
    openPorts(w.s);
    w.run(10);
    w.tnc.linkFails = true;
    w.tnc.openFails = true;
    w.run(5);
    ASSERT_EQ(w.reports.size(), 1u);
    // It opens again, and the first look at it finds it gone.
    w.tnc.openFails = false;
    w.tnc.linkFails = true;
    int opens = w.tnc.opens;
    for (int i = 0; i < 400 && w.tnc.opens == opens; ++i) w.run(0.1);
    ASSERT_FALSE(w.tnc.isOpen());
    w.tnc.openFails = true;
    w.run(60);
    EXPECT_EQ(w.reports, std::vector<std::string>{"zolt: TNC link lost (COM1 scripted: device "
                                                  "gone); trying again"});
    EXPECT_EQ(w.rowFrom60(), padTo(" TNC link lost", 21));

    w.tnc.openFails = false;
    w.tnc.takeWritten();
    for (int i = 0; i < 40 && w.reports.size() < 2; ++i) w.run(1);
    ASSERT_EQ(w.reports.size(), 2u);
    EXPECT_EQ(w.reports[1], "zolt: TNC link restored (COM1 scripted)");
    w.run(8);
    EXPECT_EQ(Watched::count(w.tnc.written(), kSetUp), 1);
}

}  // namespace
}  // namespace zolt::testing
