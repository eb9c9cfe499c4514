#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/display.h"
#include "platform/window_layout.h"

using namespace zolt::platform;

namespace {

// Sets or clears environment variables for one test and puts them back afterwards.
class EnvGuard {
  public:
    void set(const char* name, const char* value) {
        remember(name);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvGuard() {
        // Newest first, so a variable set twice gets the value from before the first.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            auto& [name, old] = *it;
            if (old)
                setenv(name.c_str(), old->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

  private:
    void remember(const char* name) {
        const char* v = std::getenv(name);
        saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

void showAndPump(Display& d) {
    Graphics g;
    Keyboard keys;
    bool closed = false;
    d.onCloseRequest = [&] { closed = true; };
    g.printAt(1, 1, "ZOLT");
    d.present(g);
    d.present(g);  // unchanged: shown again without a new upload
    for (int i = 0; i < 5; ++i) d.pump(keys);
    g.refuseMode(ScreenMode::Ega);
    ASSERT_TRUE(g.setMode(ScreenMode::Cga16));
    g.circle(320, 100, 50, 14);
    d.present(g);
    d.pump(keys);
    EXPECT_FALSE(d.headless());
    EXPECT_FALSE(keys.hasKey());
    EXPECT_FALSE(closed);
}

TEST(WindowDisplay, WithoutAWindowSystemSaysWhy) {
    EnvGuard env;
    env.set("DISPLAY", nullptr);
    env.set("WAYLAND_DISPLAY", nullptr);
    env.set("SDL_VIDEODRIVER", nullptr);
    std::string why;
    EXPECT_EQ(makeWindowDisplay("ZOLT", why), nullptr);
    EXPECT_NE(why.find("DISPLAY"), std::string::npos) << why;

    // A display that does not answer is no display either (not an invisible window).
    env.set("DISPLAY", ":987");
    why.clear();
    EXPECT_EQ(makeWindowDisplay("ZOLT", why), nullptr);
    EXPECT_FALSE(why.empty());
}

TEST(WindowDisplay, OffscreenWindowShowsFramesInBothModes) {
    EnvGuard env;
    env.set("SDL_VIDEODRIVER", "offscreen");
    std::string why;
    auto d = makeWindowDisplay("ZOLT", why);
    ASSERT_NE(d, nullptr) << why;
    showAndPump(*d);
}

// Run under a real X server (the window e2e check runs this under Xvfb).
TEST(WindowDisplay, RealWindowOpensAndShowsFrames) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    std::string why;
    auto d = makeWindowDisplay("ZOLT", why);
    ASSERT_NE(d, nullptr) << why;
    showAndPump(*d);
}

// What the window shows: the frame laid out as layOutPicture puts it (whole multiples where
// they fit), each window pixel the source pixel nearest its centre, black beside it; after a
// change only the changed rows are sent, and after a resize the frame is laid out afresh.
void expectWindowShows(const Display& d, const Graphics& g, bool whole = false) {
    std::vector<uint32_t> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(d.windowPixels(rgb, w, h));
    const PictureLayout l = layOutPicture(w, h, Graphics::kWidth, g.height(), false);
    if (whole) {
        EXPECT_GT(l.sx, 0) << w << "x" << h;
    }
    int wrong = 0;
    for (int y = 0; y < h; y += 7) {
        for (int x = 0; x < w; x += 5) {
            uint32_t want = 0;
            int sx = 0, sy = 0;
            if (pictureAt(l, Graphics::kWidth, g.height(), x, y, sx, sy))
                want = kEgaPalette[g.point(sx, sy)];
            if (rgb[static_cast<size_t>(y) * w + x] != want && wrong++ < 3)
                ADD_FAILURE() << w << "x" << h << " at " << x << "," << y;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Waits for the window to take a size it was given.
bool pumpUntilWidth(Display& d, Keyboard& keys, int width) {
    std::vector<uint32_t> rgb;
    int w = 0, h = 0;
    for (int i = 0; i < 300; ++i) {
        d.pump(keys);
        if (d.windowPixels(rgb, w, h) && w == width) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(WindowDisplay, RealWindowShowsTheFrameScaledIntoItsShape) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    std::string why;
    auto d = makeWindowDisplay("ZOLT window check", why);
    ASSERT_NE(d, nullptr) << why;
    Graphics g;
    Keyboard keys;
    for (int i = 0; i < 16; ++i) g.fillBox(i * 40, 0, i * 40 + 39, 349, i);
    g.circle(320, 175, 120, 15);
    g.printAt(12, 30, "N0ABC Test Hill");
    d->present(g);
    for (int i = 0; i < 5; ++i) d->pump(keys);
    expectWindowShows(*d, g);

    g.setColor(14, 1);
    g.printAt(25, 1, "KD9XYZ>XX1234:a changed bottom row");
    d->present(g);
    expectWindowShows(*d, g);

    // Windows of other shapes, as the user drags them (when the tool to do so is there):
    // one that holds 2 x 3 with borders, one too small for whole multiples.
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) return;
    for (auto [w, h, whole] : {std::tuple{1400, 1100, true}, std::tuple{1000, 640, false}}) {
        const std::string size = std::to_string(w) + " " + std::to_string(h);
        ASSERT_EQ(std::system(("xdotool search --name 'ZOLT window check' windowsize --sync " +
                               size + " >/dev/null 2>&1")
                                  .c_str()),
                  0);
        ASSERT_TRUE(pumpUntilWidth(*d, keys, w)) << size;
        d->pump(keys);
        expectWindowShows(*d, g, whole);
    }
}

// Full screen and back: the window takes the screen's size, then its own again; the picture
// is laid out for each.
TEST(WindowDisplay, RealWindowGoesFullScreenAndBack) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    std::string why;
    auto d = makeWindowDisplay("ZOLT full screen check", why);
    ASSERT_NE(d, nullptr) << why;
    Graphics g;
    Keyboard keys;
    g.circle(320, 175, 120, 15);
    g.printAt(12, 30, "N0ABC Test Hill");
    d->present(g);
    for (int i = 0; i < 5; ++i) d->pump(keys);
    std::vector<uint32_t> rgb;
    int w0 = 0, h0 = 0;
    ASSERT_TRUE(d->windowPixels(rgb, w0, h0));
    EXPECT_FALSE(d->fullScreen());

    const int screenW = std::getenv("ZOLT_SCREEN_WIDTH") ? std::atoi(std::getenv("ZOLT_SCREEN_WIDTH")) : 0;
    d->toggleFullScreen();
    EXPECT_TRUE(d->fullScreen());
    if (screenW > 0) {
        ASSERT_TRUE(pumpUntilWidth(*d, keys, screenW));
        expectWindowShows(*d, g);
    }
    d->toggleFullScreen();
    EXPECT_FALSE(d->fullScreen());
    const bool back = pumpUntilWidth(*d, keys, w0);
    d->windowPixels(rgb, w0, h0);
    ASSERT_TRUE(back) << w0 << "x" << h0;
    expectWindowShows(*d, g);
}

// Blended: the picture fills the 4:3 area, wide stripes keep their own colour in the middle.
TEST(WindowDisplay, RealWindowBlendsWhenSmooth) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    std::string why;
    WindowOptions smooth;
    smooth.smooth = true;
    smooth.iconSize = 2;
    smooth.icon = {0xFFFFFF00, 0xFFFFFF00, 0, 0};
    auto d = makeWindowDisplay("ZOLT smooth check", why, smooth);
    ASSERT_NE(d, nullptr) << why;
    Graphics g;
    Keyboard keys;
    for (int i = 0; i < 16; ++i) g.fillBox(i * 40, 0, i * 40 + 39, 349, i);
    d->present(g);
    for (int i = 0; i < 5; ++i) d->pump(keys);
    std::vector<uint32_t> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(d->windowPixels(rgb, w, h));
    const PictureLayout l = layOutPicture(w, h, Graphics::kWidth, 350, true);
    for (int i = 0; i < 16; ++i) {
        const int x = l.x + static_cast<int>((i * 40 + 20) * l.w / 640.0);
        EXPECT_EQ(rgb[static_cast<size_t>(l.y + l.h / 2) * w + x], kEgaPalette[i]) << i;
    }
    // Where two stripes meet the colour lies between them.
    const int edge = l.x + static_cast<int>(40.0 * l.w / 640);
    const uint32_t mid = rgb[static_cast<size_t>(l.y + l.h / 2) * w + edge];
    EXPECT_NE(mid, kEgaPalette[0]);
    EXPECT_NE(mid, kEgaPalette[1]);
    if (l.x > 0) {
        EXPECT_EQ(rgb[static_cast<size_t>(l.y + 10) * w + l.x / 2], 0u);
    }
}

}  // namespace
