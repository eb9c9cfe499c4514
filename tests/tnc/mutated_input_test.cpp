// Damaged input of every kind the station reads: well-formed monitored lines, a
// configuration file and a backup file, each mangled thousands of ways with a fixed seed.
// Whatever arrives, the tables keep their shape and bounds and nothing reads outside a line
// (the sanitizer build turns any such read into a failure).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "files/backup.h"
#include "setup/config.h"
#include "station/station.h"
#include "support/test_station.h"
#include "tnc/receive.h"

namespace zolt {
namespace {

const std::vector<std::string> kAir = {
    "N0QQ>ZOLT,RELAY*:!4237.14N/07120.83W-PHG5130 Testing",
    "K1ABC>ZOLT:@201155z4903.50N/07201.75W>088/036 Mobile",
    "K1ABC>ZOLT:/201155/4903.50S\\07201.75E_220/004g005t077r000p000P000h50b09900",
    "N0QQ>ZOLT,WIDE*:Net tonight 8pm",
    "N0QQ>ZOLT:*1234567890123",
    "N0QQ>ZOLT::N0ME     :hello there{3",
    "N0QQ>ZOLT::N0ME     :ack3",
    "N0QQ>ZOLT::BLN1     :bulletin text",
    "N0QQ>ZOLT:;OBJECT   *201155z4903.50N/07201.75W>comment",
    "N0QQ>ZOLT:)AREA!4903.50N/07201.75Wl",
    "N0QQ>GPS:123456,4903.50,N,07201.75,W,1,05",
    "N0QQ>GPS:$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A",
    "N0QQ>ZOLT:[FN42ab]grid report",
    "N0QQ>ID:N0QQ/R RELAY/D N0QQ-1/B",
    "N0QQ>ZOLT:?ZOLT?",
    "N0QQ>RELAY>ZOLT:Hello",
    "DX de N0QQ:     14025.0  K1ABC        cq cq                1200Z",
};

// One to four edits: a byte replaced (often by a character the decoders look for), deleted,
// inserted, or a run repeated.
std::string mangle(std::string line, std::mt19937& rng) {
    static const std::string kHot = "!@/\\:*_.,;>#$[]{}0123456789NSWEz-% \r\n\x03\x1b\x7f\xff";
    auto pick = [&](size_t n) {
        return n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng) : 0;
    };
    int edits = 1 + static_cast<int>(pick(4));
    for (int e = 0; e < edits; ++e) {
        size_t at = pick(line.size() + 1);
        char c = pick(3) ? kHot[pick(kHot.size())] : static_cast<char>(pick(256));
        switch (pick(4)) {
            case 0:
                if (at < line.size()) line[at] = c;
                break;
            case 1:
                if (at < line.size()) line.erase(at, 1 + pick(8));
                break;
            case 2:
                line.insert(at, 1, c);
                break;
            default:
                if (at < line.size()) line.insert(at, line.substr(at, 1 + pick(20)));
                break;
        }
    }
    return line;
}

void expectTablesInShape(const Station& s) {
    for (const auto& l : s.tab.LatestList) ASSERT_EQ(l.size(), 120u);
    for (const auto& l : s.tab.AllList) ASSERT_EQ(l.size(), 120u);
    for (const auto& l : s.tab.PositList) ASSERT_EQ(l.size(), 80u);
    for (const auto& l : s.tab.ViewRing) ASSERT_EQ(l.size(), 80u);
    ASSERT_LE(s.tab.latestCount, 80);
    ASSERT_LE(s.tab.positCount, 80);
}

TEST(MutatedInput, MonitoredLinesKeepTheTablesInShape) {
    testing::TestStation t;
    auto& s = t.st();
    s.cfg.quiet = true;
    s.sw.xmitEnabled = false;
    s.tab.PositList[0].replace(0, 4, "N0ME");
    t.com1().open(9600);
    std::mt19937 rng(20261220);
    for (int round = 0; round < 1000; ++round) {
        std::string burst;
        for (int i = 0; i < 10; ++i) burst += mangle(kAir[rng() % kAir.size()], rng) + "\r";
        t.com1().feed(burst);
        receivePackets(s);
        t.io().keys().clear();  // a mangled "*** CONN" may open the terminal; leave it at once
        expectTablesInShape(s);
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_GT(s.tab.latestCount, 5);  // the damage left plenty that was still readable
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0, nl; at < text.size(); at = nl + 1) {
        nl = text.find('\n', at);
        if (nl == std::string::npos) nl = text.size();
        lines.push_back(text.substr(at, nl - at));
    }
    return lines;
}

// Lines mangled, dropped, or the file cut short.
std::vector<std::string> damage(std::vector<std::string> lines, std::mt19937& rng) {
    int hits = 1 + static_cast<int>(rng() % 6);
    for (int h = 0; h < hits && !lines.empty(); ++h) {
        size_t i = rng() % lines.size();
        switch (rng() % 3) {
            case 0:
                lines[i] = mangle(lines[i], rng);
                break;
            case 1:
                lines.erase(lines.begin() + static_cast<long>(i));
                break;
            default:
                lines.resize(i);
                break;
        }
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return text;
}

TEST(MutatedInput, DamagedBackupFilesLoadWhatTheyCan) {
    // A real backup of a station that heard the channel.
    testing::TestStation base;
    auto& b = base.st();
    b.cfg.quiet = true;
    b.sw.xmitEnabled = false;
    b.tab.PositList[0].replace(0, 4, "N0ME");
    std::string burst;
    for (size_t i = 0; i < kAir.size(); ++i) {
        // Each line from a station of its own, so the backup holds many.
        std::string line = kAir[i];
        if (line.find('>') < 6) line.replace(0, line.find('>'), "N" + std::to_string(i) + "AB");
        burst += line + "\r";
    }
    base.com1().open(9600);
    base.com1().feed(burst);
    receivePackets(b);
    std::vector<std::string> backup = splitLines(writeBackup(b));
    ASSERT_GT(b.tab.latestCount, 5);
    ASSERT_GT(backup.size(), 10u);

    std::mt19937 rng(1220);
    for (int round = 0; round < 200; ++round) {
        testing::TestStation t;
        t.st().cfg.quiet = true;
        readBackup(t.st(), damage(backup, rng), round % 2 == 1);
        expectTablesInShape(t.st());
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(MutatedInput, DamagedConfigurationFilesLoadWhatTheyCan) {
    std::string demo;
    platform::Files shipped(std::string(ZOLT_SOURCE_DIR) + "/data/demo");
    ASSERT_EQ(shipped.readText("CFIG59d.ZLT", demo), 0);
    std::vector<std::string> config = splitLines(demo);
    ASSERT_EQ(config.size(), 60u);

    std::mt19937 rng(2012);
    for (int round = 0; round < 200; ++round) {
        testing::TestStation t;
        auto& s = t.st();
        t.writeFile("CFIG59d.ZLT", joined(damage(config, rng)));
        s.op.cfgName = "\\CFIG59d.ZLT";
        loadConfig(s);
        ASSERT_EQ(s.cfg.myCall.size(), 9u);
        ASSERT_EQ(s.tab.PositList[0].size(), 80u);
        ASSERT_EQ(s.tab.LatestList[0].size(), 120u);
        ASSERT_GE(s.cfg.xmitPeriod, 10);
        ASSERT_GT(s.op.viewRange, 0);
    }
}

}  // namespace
}  // namespace zolt
