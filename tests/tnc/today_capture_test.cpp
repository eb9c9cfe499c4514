// A channel of today's stations, one in every report form, built by an encoder of its own
// (tests/tnc/today_capture.py, from a table of positions, courses, speeds, altitudes and
// weather): each lands on the POSITS list at its place, with its symbol and its data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "forms/text.h"
#include "lists/table_ops.h"
#include "tnc/capture_station.h"

namespace zolt::testing {
namespace {

struct Built {
    std::filesystem::path folder;
    Built() {
        char dir[] = "/tmp/zolt-today-XXXXXX";
        if (!mkdtemp(dir)) throw std::runtime_error("mkdtemp failed");
        folder = dir;
    }
    ~Built() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    bool build() const {
        std::string cmd = "python3 " + std::string(ZOLT_SOURCE_DIR) +
                          "/tests/tnc/today_capture.py " + folder.string();
        return std::system(cmd.c_str()) == 0;
    }
    std::vector<std::vector<std::string>> expected() const {
        std::vector<std::vector<std::string>> rows;
        std::ifstream in(folder / "expected.tsv");
        std::string line;
        while (std::getline(in, line)) {
            std::vector<std::string> row;
            std::stringstream cells(line);
            std::string cell;
            while (std::getline(cells, cell, '\t')) row.push_back(cell);
            while (row.size() < 6) row.emplace_back();
            rows.push_back(row);
        }
        return rows;
    }
};

TEST(TodayForms, EveryFormOfACaptureLandsAtItsPlaceWithItsSymbol) {
    if (std::system("python3 -c pass") != 0) GTEST_SKIP() << "no python3";
    Built b;
    ASSERT_TRUE(b.build());
    auto rows = b.expected();
    ASSERT_EQ(rows.size(), 14u);
    CaptureStation f((b.folder / "today.cap").string());
    f.run(400);
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0]);
        std::string line = f.posit(stationKey(row[0]));
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(cols(line, 26, 33), row[1]);
        EXPECT_EQ(cols(line, 34, 34), row[2]);
        EXPECT_EQ(cols(line, 35, 43), row[3]);
        EXPECT_EQ(cols(line, 44, 44), row[4]);
        // What follows the symbol, as far as the line holds it.
        int last = std::min(80, 44 + static_cast<int>(row[5].size()));
        EXPECT_EQ(rtrim(cols(line, 45, last)), rtrim(left(row[5], 36)));
    }
    // Objects and items are the reporter's, as the older objects are; the carried packet's
    // path ends with the station that carried it.
    EXPECT_EQ(cols(f.posit(stationKey("LEADER")), 18, 25), "*201150z");
    EXPECT_EQ(cols(f.posit(stationKey("LEADER")), 76, 80), "<OBJ>");
    EXPECT_EQ(cols(f.posit(stationKey("AID2")), 18, 25), "*******/");
    EXPECT_EQ(cols(f.posit(stationKey("Q4HMS")), 18, 25), "@201234z");
    int far = f.latestIndex(stationKey("Q0FAR"));
    ASSERT_GT(far, 0);
    EXPECT_NE(f.s.tab.HeaderList[far].find(",Q0GATE*:"), std::string::npos);
    // The status report is beacon text as it came; the message waits in the traffic window.
    int sta = f.latestIndex(stationKey("Q0STA"));
    ASSERT_GT(sta, 0);
    EXPECT_EQ(rtrim(colsFrom(f.s.tab.LatestList[sta], 18)), ">201200zNet at eight");
    ASSERT_EQ(f.s.traffic.inCount, 1);
    EXPECT_EQ(f.s.traffic.IncomingList[1], "Q0MSG    :are you there?");
    EXPECT_EQ(f.s.tnc.todayRefused, 0u);
}

}  // namespace
}  // namespace zolt::testing
