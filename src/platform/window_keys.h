#pragma once
// Key presses of a window system turned into the keys of the PC keyboard buffer.
#include <string>
#include <string_view>
#include <vector>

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

}  // namespace zolt::platform
