/*
 * Checks both directions of the terminal layer. Incoming bytes are decoded into PC-style keys
 * queued in a Keyboard, and a TextScreen is rendered to escape sequences and UTF-8 text.
 */
#include "platform/terminal.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"

namespace zolt::platform {
namespace {

// Takes its own copy of the bytes because the decoder removes what it consumes. With more false, a
// lone ESC is delivered as the Esc key instead of being held back.
std::vector<std::string> decode(std::string bytes, bool more = false) {
    Keyboard keys;
    decodeTerminalKeys(bytes, keys, more);
    std::vector<std::string> out;
    while (keys.hasKey()) out.push_back(keys.read());
    return out;
}

TEST(TerminalKeys, SequencesBecomePcKeys) {
    using V = std::vector<std::string>;
    EXPECT_EQ(decode("\x1bh\x1bQ"), (V{altKey('H'), altKey('Q')}));
    EXPECT_EQ(decode("\x1b[6~\x1b[A\x1bOP\x1b[21~"),
              (V{extendedKey(scan::PgDn), extendedKey(scan::Up), extendedKey(scan::F1),
                 extendedKey(scan::F10)}));
    EXPECT_EQ(decode("a\x7f\n\x03"), (V{"a", "\b", "\r", "\x03"}));
    EXPECT_EQ(decode("\x1b"), (V{"\x1b"}));
    EXPECT_EQ(decode("\x1b[9~x"), (V{"x"}));  // an unknown key is dropped
}

TEST(TerminalKeys, UnfinishedSequenceWaitsForTheRest) {
    Keyboard keys;
    std::string bytes = "\x1b[6";
    decodeTerminalKeys(bytes, keys, true);
    EXPECT_FALSE(keys.hasKey());
    // The undecoded tail must stay in the caller's buffer, so that the next "~" completes it as
    // PgDn.
    EXPECT_EQ(bytes, "\x1b[6");
    bytes += "~";
    decodeTerminalKeys(bytes, keys, true);
    EXPECT_EQ(keys.read(), extendedKey(scan::PgDn));
    EXPECT_EQ(bytes, "");
}

TEST(TerminalRender, CellsNeverBecomeControlSequences) {
    TextScreen s;
    s.setColor(14, 1);
    // The literal is split after \x9b because a hex escape takes in all hex digits that follow, so
    // "31" would become part of it.
    s.print(
        "\x1b[2J\x07\x9b"
        "31m\x1b]0;owned\x07");
    std::string out = renderTextScreen(s);
    // The renderer emits ESC for its own colours, so the checks look for the injected sequences,
    // not for ESC alone.
    EXPECT_EQ(out.find("\x1b[2J"), std::string::npos);
    EXPECT_EQ(out.find("\x1b]"), std::string::npos);
    EXPECT_EQ(out.find('\x07'), std::string::npos);
    EXPECT_EQ(out.find("\xc2\x9b"), std::string::npos);            // no C1 control either
    EXPECT_NE(out.find("\x1b[0;93;44m←[2J•"), std::string::npos);  // yellow on blue
}

}  // namespace
}  // namespace zolt::platform
