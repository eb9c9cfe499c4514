/*
 * Checks how window key events become the strings a Keyboard buffer holds. A press goes through
 * pcKeyForPress, which gives an empty string when the key has to come from typed text instead, and
 * that text goes through pcKeysForText. WindowKeyFeed joins the two streams: press() and text()
 * take events with their time in milliseconds, and deliver() moves what is ready into the
 * Keyboard. The time is passed in, so the tests run the clock themselves and never sleep.
 */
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
    // An empty key means the press gives nothing by itself. With Ctrl a letter becomes its place
    // in the alphabet, whatever Shift says: 'c' is 3 and 'z' is 26, or 0x1a.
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
    // The degree sign and the accented e become the single bytes F8 and 82. The control characters
    // 01 and 7F and the euro sign give no key at all, and the Z after them still arrives.
    auto keys = pcKeysForText("a °é\x01\x7f€Z");
    std::vector<std::string> want = {"a", " ", "\xF8", "\x82", "Z"};
    EXPECT_EQ(keys, want);
    EXPECT_TRUE(pcKeysForText("\xC3").empty());  // a cut-off sequence
    // FF can never occur in UTF-8; it is skipped without taking the next letter along. The literal
    // is split because b would otherwise be read as another hex digit of the escape.
    EXPECT_EQ(pcKeysForText("\xFF"
                            "b"),
              std::vector<std::string>{"b"});
}

}  // namespace

namespace {

// Empties the buffer as it reads, so a second call returns just the keys delivered since the
// first.
std::vector<std::string> drain(Keyboard& kb) {
    std::vector<std::string> out;
    while (kb.hasKey()) out.push_back(kb.read());
    return out;
}

// Typed quickly, the text of a key may come after the presses that follow it: the keys stay in
// the order they were typed and none is lost.
TEST(WindowKeyFeed, KeysKeepTheOrderTheyWereTyped) {
    using K = WindowKey;
    // A Press uses p and a Text uses text; the other member is a filler. Times must not go down
    // within a case, because the last one sets the final delivery.
    struct Event {
        enum { Press, Text } kind;
        KeyPress p;
        const char* text;
        double ms;
    };
    struct Case {
        const char* name;
        std::vector<Event> events;
        std::vector<std::string> keys;
    } cases[] = {
        {"text right after each press",
         {{Event::Press, press(K::Character, 'n', true), "", 0},
          {Event::Text, {}, "N", 1},
          {Event::Press, press(K::Enter), "", 2},
          {Event::Press, press(K::Character, '1'), "", 3},
          {Event::Text, {}, "1", 4}},
         {"N", "\r", "1"}},
        {"text of the last letter after the Enter that follows it",
         {{Event::Press, press(K::Character, 'c'), "", 0},
          {Event::Press, press(K::Enter), "", 5},
          {Event::Text, {}, "c", 9},
          {Event::Press, press(K::Character, '1'), "", 300},
          {Event::Text, {}, "1", 301}},
         {"c", "\r", "1"}},
        {"two letters before their texts",
         {{Event::Press, press(K::Character, 'a'), "", 0},
          {Event::Press, press(K::Character, 'b'), "", 1},
          {Event::Press, press(K::Escape), "", 2},
          {Event::Text, {}, "a", 3},
          {Event::Text, {}, "b", 4}},
         {"a", "b", "\x1b"}},
        {"the letter Alt-X also sends is no second key",
         {{Event::Press, press(K::Character, 'x', false, false, true), "", 0},
          {Event::Text, {}, "x", 1},
          {Event::Press, press(K::Character, 'x'), "", 2},
          {Event::Text, {}, "x", 3}},
         {extendedKey(45), "x"}},
        {"an Enter is followed by no text, the next letter still counts",
         {{Event::Press, press(K::Enter), "", 0},
          {Event::Press, press(K::Character, 'q'), "", 1},
          {Event::Text, {}, "q", 2}},
         {"\r", "q"}},
        {"a dead key's text never comes",
         {{Event::Press, press(K::Character, '^'), "", 0},
          {Event::Press, press(K::Character, 'e'), "", 1},
          {Event::Text, {}, "\xc3\xaa", 2},
          {Event::Press, press(K::Enter), "", 3}},
         {"\x88", "\r"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new feed for each case, so that a press still waiting for its text cannot hold up the
        // keys of the next one.
        WindowKeyFeed feed;
        Keyboard kb;
        double last = 0;
        for (const auto& e : c.events) {
            if (e.kind == Event::Press)
                feed.press(e.p, e.ms);
            else
                feed.text(e.text, e.ms);
            // Delivering after each event gives the feed every chance to let a key out too early.
            // In the second case Enter is pressed at 5 while 'c' has no text until 9, so Enter has
            // to wait behind it.
            feed.deliver(kb, e.ms);
            last = e.ms;
        }
        // Later than the wait of even the newest press, so whatever is still held for a text is
        // given up and the keys behind it come out.
        feed.deliver(kb, last + WindowKeyFeed::kTextWait + 1);
        EXPECT_EQ(drain(kb), c.keys);
    }
}

// A press held back for its text holds the keys behind it; it says when it will be given up,
// so that a program sleeping until then wakes to deliver them.
TEST(WindowKeyFeed, SaysWhenAHeldKeyWillGo) {
    WindowKeyFeed feed;
    Keyboard kb;
    // A negative time means nothing is waiting.
    EXPECT_LT(feed.nextDelivery(), 0);
    feed.press(press(WindowKey::Character, '^'), 100);  // a dead key: no text comes
    feed.press(press(WindowKey::Enter), 110);
    double at = feed.nextDelivery();
    // The wait counts from the press that is held, at 100, and not from the Enter queued behind it
    // at 110.
    EXPECT_DOUBLE_EQ(at, 100 + WindowKeyFeed::kTextWait);
    feed.deliver(kb, at - 1);
    EXPECT_FALSE(kb.hasKey());
    // The limit itself is enough to give the press up. The dead key leaves nothing in the buffer,
    // and Enter comes out in the same call.
    feed.deliver(kb, at);
    EXPECT_EQ(drain(kb), std::vector<std::string>{"\r"});
    EXPECT_LT(feed.nextDelivery(), 0);
}

}  // namespace
