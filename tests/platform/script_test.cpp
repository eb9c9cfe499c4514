#include "platform/script.h"

#include <gtest/gtest.h>

#include <tuple>

#include "platform/program_exit.h"

namespace zolt::platform {
namespace {

ScriptScreen fakeScreen() {
    return {[] { return std::string("screen\n"); }, nullptr, nullptr};
}

TEST(Script, KeysTypingAndWaitsFollowTheClock) {
    Script script;
    script.loadText("# comment\nkey F1\ntype ab\nwait 2\nkey ALT-S\n\nkey CTRL-N\n");
    ManualClock clock(1000);
    Keyboard keys;
    script.step(clock, keys, fakeScreen());
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys.read(), extendedKey(scan::F1));
    EXPECT_EQ(keys.read(), "a");
    EXPECT_EQ(keys.read(), "b");
    EXPECT_DOUBLE_EQ(script.waitLeft(clock), 2);
    clock.advance(1.5);
    script.step(clock, keys, fakeScreen());
    EXPECT_FALSE(keys.hasKey());
    clock.advance(0.5);
    script.step(clock, keys, fakeScreen());
    EXPECT_EQ(keys.read(), extendedKey(31));
    EXPECT_EQ(keys.read(), "\x0e");
    EXPECT_TRUE(script.finished());
}

TEST(Script, ExitAndBadLinesEndTheProgram) {
    struct Case {
        const char* text;
        int status;
    } cases[] = {{"exit\nkey A\n", 0},
                 {"key NOSUCHKEY\n", 2},
                 {"wait soon\n", 2},
                 {"frobnicate\n", 2},
                 {"screenshot x.png\n", 2},
                 {"windowshot x.png\n", 2},
                 {"click 10\n", 2},
                 {"click 640 10\n", 2},
                 {"click 10 350\n", 2},
                 {"click -1 10\n", 2},
                 {"click 10 20 30\n", 2},
                 {"wheel left\n", 2}};
    for (const auto& c : cases) {
        Script script;
        script.loadText(c.text);
        ManualClock clock;
        Keyboard keys;
        try {
            script.step(clock, keys, fakeScreen());
            FAIL() << c.text;
        } catch (const ProgramExit& e) {
            EXPECT_EQ(e.status, c.status) << c.text;
        }
        EXPECT_FALSE(keys.hasKey());
        EXPECT_FALSE(keys.hasMouse());
    }
}

TEST(Script, ClicksAndWheelTurnsGoToTheMouseQueueInOrder) {
    Script script;
    script.loadText("click 0 0\nkey F1\nwheel up\nclick 639 349\nwheel down\n");
    ManualClock clock;
    Keyboard keys;
    script.step(clock, keys, fakeScreen());
    EXPECT_EQ(keys.read(), extendedKey(scan::F1));
    EXPECT_FALSE(keys.hasKey());
    using K = MouseEvent::Kind;
    const std::tuple<K, int, int> want[] = {
        {K::Click, 0, 0}, {K::WheelUp, 0, 0}, {K::Click, 639, 349}, {K::WheelDown, 0, 0}};
    for (const auto& [kind, x, y] : want) {
        auto m = keys.readMouse();
        ASSERT_TRUE(m);
        EXPECT_EQ(m->kind, kind);
        EXPECT_EQ(m->x, x);
        EXPECT_EQ(m->y, y);
    }
    EXPECT_FALSE(keys.readMouse());
}

TEST(KeyNames, EveryNamedKeyOfTheScriptLanguage) {
    struct Case {
        const char* name;
        std::string key;
    } cases[] = {
        {"x", "x"},
        {"SPACE", " "},
        {"ENTER", "\r"},
        {"ESC", "\x1b"},
        {"TAB", "\t"},
        {"BKSP", "\b"},
        {"F10", extendedKey(68)},
        {"up", extendedKey(72)},
        {"PGDN", extendedKey(81)},
        {"CTRL-PGUP", extendedKey(132)},
        {"CTRL-PGDN", extendedKey(118)},
        {"INS", extendedKey(82)},
        {"ALT-B", extendedKey(48)},
        {"ALT-I", extendedKey(23)},
        {"CTRL-C", "\x03"},
    };
    for (const auto& c : cases) EXPECT_EQ(keyFromName(c.name), c.key) << c.name;
    for (const char* bad : {"F11", "F0", "ALT-1", "CTRL-", "", "FX", "F010", "F44444444444"})
        EXPECT_FALSE(keyFromName(bad)) << bad;
}

}  // namespace
}  // namespace zolt::platform
