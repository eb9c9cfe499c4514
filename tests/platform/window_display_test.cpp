#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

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
        for (auto& [name, old] : saved_) {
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

}  // namespace
