#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "forms/text.h"
#include "setup/config.h"
#include "station/station.h"
#include "support/test_station.h"

namespace zolt {
namespace {

// The demo station must open straight on a working station, so its shipped configuration has
// to read as a complete, consistent file.
TEST(DemoConfig, ReadsCompleteAndWritesBackTheSame) {
    std::filesystem::path shipped =
        std::filesystem::path(ZOLT_SOURCE_DIR) / "data/demo/CFIG59d.ZLT";
    std::ifstream in(shipped, std::ios::binary);
    ASSERT_TRUE(in) << shipped;
    std::stringstream text;
    text << in.rdbuf();

    testing::TestStation t;
    t.writeFile("CFIG59d.ZLT", text.str());
    loadConfig(t.st());
    const Station& s = t.st();
    ASSERT_EQ(s.op.errNum, 0);
    EXPECT_EQ(s.cfg.myCall, "N0DEMO   ");
    EXPECT_NEAR(s.op.centerLat, 38.98, 1e-4);
    EXPECT_NEAR(s.op.centerLon, 76.48, 1e-4);
    EXPECT_EQ(s.cfg.tncPort, "COM1:");
    EXPECT_EQ(s.cfg.tncBaud, "9600");
    EXPECT_TRUE(s.cfg.tncPresent);
    EXPECT_EQ(s.cfg.portMode, "TNC");
    EXPECT_EQ(std::string(cols(s.tab.PositList[0], 26, 43)), "3858.80N/07628.80W");

    std::string written;
    for (const auto& l : configLines(s)) written += l + "\r\n";
    // Only the reception stamp of the own line may differ.
    EXPECT_EQ(written.substr(16), text.str().substr(16));
}

}  // namespace
}  // namespace zolt
