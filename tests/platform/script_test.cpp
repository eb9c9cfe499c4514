/*
 * Runs short scripts against a hand-moved clock and checks which keys and mouse events reach the
 * queues. Text goes in through loadText, or through load for a real file. Each step call then
 * executes lines until it meets a wait that has not run out, or the end. Exit and bad lines leave
 * step as a thrown ProgramExit, which carries the status and message. The last test checks the key
 * name table on its own.
 */
#include "platform/script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <tuple>

#include "platform/program_exit.h"

namespace zolt::platform {
namespace {

// Only the callback that returns the screen text is filled in. The other two members stay null,
// and the screenshot and windowshot cases run with this screen end in status 2.
ScriptScreen fakeScreen() {
    return {[] { return std::string("screen\n"); }, nullptr, nullptr};
}

TEST(Script, KeysTypingAndWaitsFollowTheClock) {
    Script script;
    script.loadText("# comment\nkey F1\ntype ab\nwait 2\nkey ALT-S\n\nkey CTRL-N\n");
    ManualClock clock(1000);
    Keyboard keys;
    script.step(clock, keys, fakeScreen());
    // One step ran F1, both typed characters and the wait. ALT-S stays behind the wait, so the
    // count is 1 + 2 = 3.
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys.read(), extendedKey(scan::F1));
    EXPECT_EQ(keys.read(), "a");
    EXPECT_EQ(keys.read(), "b");
    // The clock started at 1000, so a result of 2 is the time remaining and not the moment the
    // wait ends.
    EXPECT_DOUBLE_EQ(script.waitLeft(clock), 2);
    clock.advance(1.5);
    script.step(clock, keys, fakeScreen());
    EXPECT_FALSE(keys.hasKey());
    // 1.5 + 0.5 reaches the full 2 seconds exactly, and a wait is over at that moment, not just
    // after it.
    clock.advance(0.5);
    script.step(clock, keys, fakeScreen());
    // ALT letters come as extended scan codes, 31 for S. CTRL letters come as their place in the
    // alphabet: N is the 14th, hence 0x0e.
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
            // FAIL leaves the whole test at the first script that does not throw, so later cases
            // are not tried.
            FAIL() << c.text;
        } catch (const ProgramExit& e) {
            EXPECT_EQ(e.status, c.status) << c.text;
        }
        // For the exit case this shows that the key A line after it never ran.
        EXPECT_FALSE(keys.hasKey());
        EXPECT_FALSE(keys.hasMouse());
    }
}

// A bad line is named on stderr without the raw control bytes it holds; a wait takes only
// finite numbers; a line has a bounded length.
TEST(Script, BadLinesAreReportedSafely) {
    struct Case {
        std::string text;
        const char* message;  // what the message ends with
    } cases[] = {
        {"key \x1b[2J\n", "script line 1: unknown key \"\\x1b[2J\""},
        {"\abeep now\n", "script line 1: unknown command \"\\x07beep\""},
        {"# note\ntype x\x7f\nkey A\x01\n", "script line 3: unknown key \"A\\x01\""},
        {"wait nan\n", "script line 1: wait needs a number of seconds"},
        {"wait inf\n", "script line 1: wait needs a number of seconds"},
        {"wait -1\n", "script line 1: wait needs a number of seconds"},
        {"wait 1e999\n", "script line 1: wait needs a number of seconds"},
        {"type " + std::string(5000, 'x') + "\n",
         "script line 1: longer than 4096 characters, the most a line may hold"},
    };
    for (const auto& c : cases) {
        Script script;
        script.loadText(c.text);
        ManualClock clock;
        Keyboard keys;
        try {
            script.step(clock, keys, fakeScreen());
            ADD_FAILURE() << c.text;
        } catch (const ProgramExit& e) {
            EXPECT_EQ(e.status, 2) << c.text;
            EXPECT_EQ(e.message, c.message);
        }
    }
}

// Only a regular file of bounded size is a script: a folder, a FIFO (which would wait for a
// writer) or a device is refused at once, with the reason.
TEST(Script, LoadsOnlyRegularFilesOfBoundedSize) {
    namespace fs = std::filesystem;
    // mkdtemp writes the final name over the X characters, so this has to be a writable array.
    char tmpl[] = "/tmp/zolt-script-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    fs::path dir = tmpl;
    // The temporary stream closes at the end of the statement, so the text is on disk before load
    // reads it.
    std::ofstream(dir / "ok.txt") << "key F1\n";
    { std::ofstream(dir / "big.txt") << "wait 1\n"; }
    fs::resize_file(dir / "big.txt", 3u << 20);  // sparse
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    struct Case {
        fs::path path;
        const char* why;  // empty when it loads
    } cases[] = {
        {dir / "ok.txt", ""},
        {dir, "it is a folder"},
        {dir / "fifo", "it is not a regular file"},
        {"/dev/zero", "it is not a regular file"},
        {dir / "missing", "No such file or directory"},
        {dir / "big.txt", "is larger than 1 MB, the most a script may hold"},
    };
    for (const auto& c : cases) {
        Script script;
        std::string why;
        bool ok = script.load(c.path.string(), why);
        // An empty reason marks the case that must load.
        EXPECT_EQ(ok, *c.why == 0) << c.path << ": " << why;
        if (*c.why) {
            EXPECT_NE(why.find(c.path.string()), std::string::npos) << why;
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        }
    }
    fs::remove_all(dir);
}

TEST(Script, ClicksAndWheelTurnsGoToTheMouseQueueInOrder) {
    Script script;
    script.loadText("click 0 0\nkey F1\nwheel up\nclick 639 349\nwheel down\n");
    ManualClock clock;
    Keyboard keys;
    script.step(clock, keys, fakeScreen());
    // Keys and mouse events wait in separate queues, so F1 is read first although a click came
    // before it.
    EXPECT_EQ(keys.read(), extendedKey(scan::F1));
    EXPECT_FALSE(keys.hasKey());
    using K = MouseEvent::Kind;
    // Wheel turns carry position 0, 0. The click at 639, 349 is the last accepted corner, as 640
    // and 350 are refused above.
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
    // F010 shows that a leading zero is refused, and the long number would not fit in a 32-bit
    // int.
    for (const char* bad : {"F11", "F0", "ALT-1", "CTRL-", "", "FX", "F010", "F44444444444"})
        EXPECT_FALSE(keyFromName(bad)) << bad;
}

}  // namespace
}  // namespace zolt::platform
