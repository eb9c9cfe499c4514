#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/display.h"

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

// What the window shows: the frame scaled into the largest 4:3 rectangle of the window,
// each window pixel the source pixel nearest its centre, black beside it; after a change
// only the changed rows are sent, and after a resize the frame is laid out afresh.
void expectWindowShows(const Display& d, const Graphics& g) {
    std::vector<uint32_t> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(d.windowPixels(rgb, w, h));
    int dw = w, dh = h, dx0 = 0, dy0 = 0;
    if (w * 3 > h * 4) {
        dw = h * 4 / 3;
        dx0 = (w - dw) / 2;
    } else {
        dh = w * 3 / 4;
        dy0 = (h - dh) / 2;
    }
    int wrong = 0;
    for (int y = 0; y < h; y += 7) {
        for (int x = 0; x < w; x += 5) {
            uint32_t want = 0;
            if (x >= dx0 && x < dx0 + dw && y >= dy0 && y < dy0 + dh) {
                int sx = static_cast<int>((2LL * (x - dx0) + 1) * Graphics::kWidth / (2LL * dw));
                int sy = static_cast<int>((2LL * (y - dy0) + 1) * g.height() / (2LL * dh));
                want = kEgaPalette[g.point(sx, sy)];
            }
            if (rgb[static_cast<size_t>(y) * w + x] != want && wrong++ < 3)
                ADD_FAILURE() << w << "x" << h << " at " << x << "," << y;
        }
    }
    EXPECT_EQ(wrong, 0);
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

    // A window of another shape, as the user drags it (when the tool to do so is there).
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) return;
    ASSERT_EQ(std::system("xdotool search --name 'ZOLT window check' windowsize --sync 1000 640 "
                          ">/dev/null 2>&1"),
              0);
    std::vector<uint32_t> rgb;
    int w = 0, h = 0;
    for (int i = 0; i < 200 && !(d->windowPixels(rgb, w, h) && w == 1000); ++i) {
        d->pump(keys);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(w, 1000);
    d->pump(keys);
    expectWindowShows(*d, g);
}

}  // namespace
