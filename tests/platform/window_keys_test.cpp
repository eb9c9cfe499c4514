#include "platform/window_keys.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"

using namespace zolt::platform;

namespace {

KeyPress press(WindowKey k, char ch = 0, bool shift = false, bool ctrl = false, bool alt = false) {
    KeyPress p;
    p.key = k;
    p.ch = ch;
    p.shift = shift;
    p.ctrl = ctrl;
    p.alt = alt;
    return p;
}

TEST(WindowKeys, PressesBecomeKeyboardBufferKeys) {
    using K = WindowKey;
    struct Case {
        KeyPress p;
        std::string key;
    } cases[] = {
        {press(K::Enter), "\r"},
        {press(K::Backspace), "\b"},
        {press(K::Escape), "\x1b"},
        {press(K::Tab), "\t"},
        {press(K::Tab, 0, true), extendedKey(15)},
        {press(K::F1), extendedKey(scan::F1)},
        {press(K::F10), extendedKey(scan::F10)},
        {press(K::F3, 0, true), extendedKey(86)},
        {press(K::Up), extendedKey(scan::Up)},
        {press(K::PgDn), extendedKey(scan::PgDn)},
        {press(K::PgDn, 0, false, true), extendedKey(scan::CtrlPgDn)},
        {press(K::PgUp, 0, false, true), extendedKey(scan::CtrlPgUp)},
        {press(K::Del), extendedKey(scan::Del)},
        {press(K::Ins), extendedKey(scan::Ins)},
        {press(K::Home), extendedKey(scan::Home)},
        {press(K::End), extendedKey(scan::End)},
        {press(K::Character, 'c', false, true), "\x03"},
        {press(K::Character, 'z', true, true), "\x1a"},
        {press(K::Character, 'a', false, false, true), altKey('A')},
        {press(K::Character, 'q', true, false, true), extendedKey(scan::Alt['Q' - 'A'])},
        {press(K::Character, '1', false, false, true), extendedKey(120)},
        // Plain typing and AltGr (Ctrl and Alt together) are left to the typed text.
        {press(K::Character, 'a'), ""},
        {press(K::Character, 'q', false, true, true), ""},
        {press(K::Character, '[', false, true), ""},
        {press(K::Other, 0, true), ""},
    };
    for (const auto& k : cases) {
        std::string got = pcKeyForPress(k.p);
        EXPECT_EQ(got, k.key) << "key " << static_cast<int>(k.p.key) << " '" << k.p.ch << "'";
    }
}

TEST(WindowKeys, TypedTextBecomesCodePageCharacters) {
    auto keys = pcKeysForText("a °é\x01\x7f€Z");
    std::vector<std::string> want = {"a", " ", "\xF8", "\x82", "Z"};
    EXPECT_EQ(keys, want);
    EXPECT_TRUE(pcKeysForText("\xC3").empty());  // a cut-off sequence
    EXPECT_EQ(pcKeysForText("\xFF"
                            "b"),
              std::vector<std::string>{"b"});
}

}  // namespace
