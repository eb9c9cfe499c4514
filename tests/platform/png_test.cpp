/*
 * Writes small pictures as PNG files and reads them back, so the writer and the reader are checked
 * against each other. Sizes, palette colours and alpha must survive the trip, and a failed call
 * must return false and leave a reason in its last argument. The tests share a fixture that gives
 * each one its own directory and removes it afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/graphics.h"

using namespace zolt::platform;
namespace fs = std::filesystem;

namespace {

class Png : public ::testing::Test {
  protected:
    void SetUp() override {
        // The random number keeps runs that overlap in time out of each other's directory.
        dir_ = fs::temp_directory_path() / ("zolt-png-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(Png, ScreenshotReadsBackWithItsSizeAndColours) {
    for (auto [mode, height] :
         {std::pair{ScreenMode::Ega, 350}, std::pair{ScreenMode::Cga16, 200}}) {
        Graphics g;
        g.setMode(mode);
        g.fillBox(10, 20, 30, 40, 12);
        // The bottom right pixel lies in row 349 or 199 depending on the mode, so a wrong height
        // or a shifted row shows here.
        g.pset(639, height - 1, 9);
        std::string path = (dir_ / "shot.png").string(), why;
        ASSERT_TRUE(savePng(g, path, why)) << why;
        PngImage img;
        ASSERT_TRUE(readPng(path, img, why)) << why;
        EXPECT_EQ(img.width, 640);
        EXPECT_EQ(img.height, height);
        EXPECT_EQ(img.at(15, 25), kEgaPalette[12]);
        EXPECT_EQ(img.at(639, height - 1), kEgaPalette[9]);
        EXPECT_EQ(img.at(0, 0), 0x000000u);
    }
}

TEST_F(Png, RgbaPictureKeepsItsTransparency) {
    // 3 x 2: opaque red, half-transparent green, clear; then white, black, clear.
    const std::vector<uint32_t> px = {0xFFFF0000, 0x8000FF00, 0x00000000,
                                      0xFFFFFFFF, 0xFF000000, 0x00000000};
    std::string path = (dir_ / "icon.png").string(), why;
    ASSERT_TRUE(writeRgbaPng(path, 3, 2, px, why)) << why;
    PngImage img;
    ASSERT_TRUE(readPng(path, img, why)) << why;
    ASSERT_EQ(img.width, 3);
    ASSERT_EQ(img.height, 2);
    // Pixels are stored row by row: i = 4 is x 1, y 1, the opaque black.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(img.alphaAt(i % 3, i / 3), static_cast<int>(px[i] >> 24)) << i;
        // A clear pixel has only its alpha compared, not its colour.
        if (px[i] >> 24) {
            EXPECT_EQ(img.at(i % 3, i / 3), px[i] & 0xFFFFFF) << i;
        }
    }
    EXPECT_FALSE(writeRgbaPng(path, 2, 2, px, why));  // the size does not match the pixels
}

TEST_F(Png, FailuresSayWhy) {
    Graphics g;
    std::string why;
    EXPECT_FALSE(savePng(g, (dir_ / "no-such-folder" / "shot.png").string(), why));
    EXPECT_FALSE(why.empty());
    auto junk = dir_ / "junk.png";
    std::ofstream(junk) << "not a picture";
    PngImage img;
    // Emptied so that the reason left by the failed save cannot satisfy the last check.
    why.clear();
    EXPECT_FALSE(readPng(junk.string(), img, why));
    EXPECT_FALSE(why.empty());
}

}  // namespace
