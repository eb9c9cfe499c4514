#include "symbols/icon.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "station/station.h"

namespace zolt::desktop {
namespace {

class Icon : public ::testing::Test {
  protected:
    Icon()
        : io(std::make_unique<platform::ManualClock>(),
             platform::Files(std::filesystem::temp_directory_path()),
             std::make_unique<platform::HeadlessDisplay>(),
             std::make_unique<platform::RecordingSpeaker>(),
             std::make_unique<platform::FakeShell>()),
          station(io) {}
    platform::Platform io;
    Station station;
};

uint32_t opaque(int colour) {
    return 0xFF000000u | platform::kEgaPalette[colour];
}

TEST_F(Icon, SymbolIsCutOutWithItsBlackStrokes) {
    // A vehicle letter: a filled yellow disc with the letter drawn in black on it.
    const Picture p = symbolPicture(station, 'A', 14);
    ASSERT_GT(p.width, 10);
    ASSERT_GT(p.height, 8);
    int yellow = 0, black = 0, clear = 0, other = 0;
    for (uint32_t px : p.argb) {
        if (px == opaque(14))
            ++yellow;
        else if (px == opaque(0))
            ++black;
        else if (px == 0)
            ++clear;
        else
            ++other;
    }
    EXPECT_GT(yellow, 0);
    EXPECT_GT(black, 0) << "the letter's strokes must stay, not turn clear";
    EXPECT_GT(clear, 0) << "the corners around the disc are clear";
    EXPECT_EQ(other, 0);
    // The cut is tight: every edge row and column holds a pixel of the symbol.
    auto any = [&](int x0, int y0, int dx, int dy, int n) {
        for (int i = 0; i < n; ++i)
            if (p.at(x0 + i * dx, y0 + i * dy)) return true;
        return false;
    };
    EXPECT_TRUE(any(0, 0, 1, 0, p.width));
    EXPECT_TRUE(any(0, p.height - 1, 1, 0, p.width));
    EXPECT_TRUE(any(0, 0, 0, 1, p.height));
    EXPECT_TRUE(any(p.width - 1, 0, 0, 1, p.height));

    // A code with no picture of its own is the station's single dot.
    const Picture dot = symbolPicture(station, 'm', 12);
    EXPECT_EQ(dot.width, 1);
    EXPECT_EQ(dot.height, 1);
    EXPECT_EQ(dot.at(0, 0), opaque(12));
}

TEST_F(Icon, IconFillsARoundedTileAtEverySize) {
    const Picture symbol = symbolPicture(station, 'y', 14);
    ASSERT_GT(symbol.width, 0);
    for (int size : {48, 64, 128}) {
        const Picture icon = iconOfSize(symbol, size, kEgaPixelAspect);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        EXPECT_EQ(icon.at(0, 0) >> 24, 0u) << size << ": rounded corners are clear";
        EXPECT_EQ(icon.at(size - 1, size - 1) >> 24, 0u) << size;
        EXPECT_EQ(icon.at(size / 2, 1) >> 24, 0xFFu) << size << ": the tile's edge is solid";
        // The symbol's yellow is there, and it takes most of the tile's height or width.
        int top = size, bottom = -1, left = size, right = -1;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                if (icon.at(x, y) != opaque(14)) continue;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        ASSERT_GE(bottom, 0) << size << ": no pure yellow";
        EXPECT_GT(std::max(bottom - top, right - left) + 1, size * 6 / 10) << size;
        EXPECT_LT(std::max(bottom - top, right - left) + 1, size * 9 / 10) << size;
        // Taller than the screen pixels: drawn as the symbol looks on the modelled screen.
        const double seen = static_cast<double>(bottom - top + 1) / (right - left + 1);
        const double drawn = symbol.height * kEgaPixelAspect / symbol.width;
        EXPECT_NEAR(seen, drawn, 0.15) << size;
    }
    EXPECT_EQ(iconOfSize(symbol, 0, kEgaPixelAspect).width, 0);
}

}  // namespace
}  // namespace zolt::desktop
