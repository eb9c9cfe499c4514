#pragma once
// Key presses of a window system turned into the keys of the PC keyboard buffer.
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace zolt::platform {

enum class WindowKey {
    Other,      // a key the program has no use for (Shift alone, Caps Lock, ...)
    Character,  // a key that types `ch` (a-z, digits, punctuation: its unshifted character)
    Enter,
    Backspace,
    Escape,
    Tab,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PgUp,
    PgDn,
    Ins,
    Del,
    F1,  // F1..F10 follow in order
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
};

struct KeyPress {
    WindowKey key = WindowKey::Other;
    char ch = 0;
    bool shift = false, ctrl = false, alt = false;
};

// The keyboard-buffer key for a press, or "" when the press is left to typed text (a
// character without Ctrl or Alt, or with both, as AltGr sends) or means nothing here.
std::string pcKeyForPress(const KeyPress& k);

// Typed text (UTF-8), one key per character in code page 437; characters it lacks and
// control characters are dropped.
std::vector<std::string> pcKeysForText(std::string_view utf8);

// A window's key presses and typed text, into the keyboard buffer in the order they were
// typed. A window system reports a typing key twice, as a press and later as its text, and
// the text may come after the presses that follow it (an input method, a busy program): the
// keys of those presses wait for it. A press that makes a key of its own (Alt-X) may also
// send its letter as text, which is not a second key.
class WindowKeyFeed {
  public:
    // Times are milliseconds of any steady clock.
    void press(const KeyPress& k, double ms);
    void text(std::string_view utf8, double ms);
    // Keys ready to go, in order; text a typing press still lacks after kTextWait is given up
    // (a dead key, a press an input method keeps).
    void deliver(Keyboard& keys, double ms);
    static constexpr double kTextWait = 250;
    // When deliver next gives up the text of a waiting press, letting the keys behind it go,
    // in milliseconds of the same clock; negative when no press waits.
    double nextDelivery() const;

  private:
    struct Slot {
        std::string key;  // empty while waiting for the text of a typing press
        bool waiting = false;
        double since = 0;
    };
    std::vector<Slot> slots_;
    char ownKeyLetter_ = 0;  // the letter of the last press that made a key of its own
};

}  // namespace zolt::platform
