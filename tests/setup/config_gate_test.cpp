// The gate's line 61 of the configuration: none, a good link, and what is refused.
#include <gtest/gtest.h>

#include "setup/config.h"
#include "station/station.h"
#include "support/test_station.h"

namespace zolt {
namespace {

std::vector<std::string> oldFile() {
    std::vector<std::string> lines(60, " 0 ");
    lines[0] = "N3XYZ";
    return lines;
}

TEST(ConfigGate, Line61ReadsAGoodLinkAndRefusesTheRestWithAReason) {
    struct Case {
        const char* line;  // null: a file of older versions, without the line
        const char* link;  // the setting afterwards
        const char* why;   // the start of the notice, "" for none
        const char* kept = "";  // a refused line written back by the next save
    } cases[] = {
        {nullptr, "", ""},
        {"", "", ""},
        {"net:hub.invalid:14580", "net:hub.invalid:14580", ""},
        {"  net:hub.invalid:14580,filter=r/40/-76/50,call=N3XYZ-10,interval=20,hourly=12,wait=600 ",
         "net:hub.invalid:14580,filter=r/40/-76/50,call=N3XYZ-10,interval=20,hourly=12,wait=600", ""},
        {"net:hub.invalid,pass=24680", "", "Gate of line 61 not used: a pass code is never kept"},
        {"net:hub.invalid,filter=m/50,pass=-1", "", "Gate of line 61 not used: a pass code is never kept"},
        {"tcp:hub.invalid:14580", "", "Gate of line 61 not used: it is not a server link", "tcp:hub.invalid:14580"},
        {"NET:hub.invalid", "", "Gate of line 61 not used: it is not a server link", "NET:hub.invalid"},
        {"net:hub.invalid,interval=0", "", "Gate of line 61 not used: interval=0: the seconds", "net:hub.invalid,interval=0"},
        {"net:hub.invalid,colour=red", "", "Gate of line 61 not used: unknown option \"colour\"", "net:hub.invalid,colour=red"},
        {"net:", "", "Gate of line 61 not used: a server link is written", "net:"},
        {"net:hub.invalid:99999", "", "Gate of line 61 not used: a server link is written", "net:hub.invalid:99999"},
        {"\x01\xff,,,=", "", "Gate of line 61 not used: it is not", "\x01\xff,,,="},
    };
    for (const Case& c : cases) {
        testing::TestStation t;
        auto lines = oldFile();
        if (c.line) lines.push_back(c.line);
        ASSERT_TRUE(applyConfigLines(t.st(), lines));
        std::string shown = c.line ? c.line : "(none)";
        EXPECT_EQ(t.st().cfg.gateLink, c.link) << shown;
        EXPECT_EQ(t.st().op.gateNotice.rfind(c.why, 0), 0u) << shown << ": " << t.st().op.gateNotice;
        if (!*c.why) {
            EXPECT_EQ(t.st().op.gateNotice, "") << shown;
        }
        EXPECT_EQ(t.st().op.gateNotice.find("24680"), std::string::npos);
        // Without a gate the file is written as older versions wrote it; with one, a line more.
        auto written = configLines(t.st());
        const char* back = *c.link ? c.link : c.kept;
        ASSERT_EQ(written.size(), *back ? 61u : 60u) << shown;
        if (*back) {
            EXPECT_EQ(written[60], back);
        }
    }
}

TEST(ConfigGate, AGateReadsBackAndAnOldFileLeavesTheGateAsItWas) {
    testing::TestStation a, b;
    auto lines = oldFile();
    lines.push_back("net:hub.invalid:14580,filter=r/40/-76/50");
    ASSERT_TRUE(applyConfigLines(a.st(), lines));
    ASSERT_TRUE(applyConfigLines(b.st(), configLines(a.st())));
    EXPECT_EQ(configLines(b.st()), configLines(a.st()));
    EXPECT_EQ(b.st().cfg.gateLink, "net:hub.invalid:14580,filter=r/40/-76/50");
    // The lines of an old file are written back the same with or without the gate line.
    auto withGate = configLines(a.st());
    testing::TestStation c;
    ASSERT_TRUE(applyConfigLines(c.st(), oldFile()));
    auto without = configLines(c.st());
    withGate.pop_back();
    EXPECT_EQ(withGate, without);
}

}  // namespace
}  // namespace zolt
