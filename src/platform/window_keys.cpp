/*
 * Turns window-system input into PC keyboard keys by two routes: presses are looked up as key
 * codes, and typed text is decoded from UTF-8 into single-byte keys. WindowKeyFeed joins both in
 * one queue of slots. A typing press reserves a slot that later text fills, and deliver releases
 * slots from the front, so a key never overtakes an earlier one that still waits.
 */
#include "platform/window_keys.h"

#include <algorithm>

#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace zolt::platform {

namespace {

struct Codes {
    int plain, shift, ctrl, alt;  // 0: the combination has no code of its own
};

Codes codesOf(WindowKey k) {
    switch (k) {
        case WindowKey::Up:
            return {scan::Up, 0, 141, 152};
        case WindowKey::Down:
            return {scan::Down, 0, 145, 160};
        case WindowKey::Left:
            return {scan::Left, 0, 115, 155};
        case WindowKey::Right:
            return {scan::Right, 0, 116, 157};
        case WindowKey::Home:
            return {scan::Home, 0, 119, 151};
        case WindowKey::End:
            return {scan::End, 0, 117, 159};
        case WindowKey::PgUp:
            return {scan::PgUp, 0, scan::CtrlPgUp, 153};
        case WindowKey::PgDn:
            return {scan::PgDn, 0, scan::CtrlPgDn, 161};
        case WindowKey::Ins:
            return {scan::Ins, 0, 146, 162};
        case WindowKey::Del:
            return {scan::Del, 0, 147, 163};
        default:
            break;
    }
    if (k >= WindowKey::F1 && k <= WindowKey::F10) {
        // The codes run in sequence, so F3 (n = 2) gives 86 with Shift, 96 with Ctrl and 106 with
        // Alt.
        int n = static_cast<int>(k) - static_cast<int>(WindowKey::F1);
        return {scan::F1 + n, 84 + n, 94 + n, 104 + n};
    }
    return {0, 0, 0, 0};
}

}  // namespace

std::string pcKeyForPress(const KeyPress& k) {
    switch (k.key) {
        case WindowKey::Other:
            return {};
        case WindowKey::Enter:
            return k.ctrl ? "\n" : "\r";
        case WindowKey::Backspace:
            return k.ctrl ? "\x7f" : "\b";
        case WindowKey::Escape:
            return "\x1b";
        case WindowKey::Tab:
            return k.shift ? extendedKey(15) : "\t";
        case WindowKey::Character: {
            if (k.ctrl == k.alt) return {};  // plain typing, or AltGr
            char c = k.ch;
            bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            // The low five bits of a letter are its control code: 'c' (0x63) and 'C' (0x43) both
            // give 3.
            if (k.ctrl) return letter ? std::string(1, static_cast<char>((c & 0x1f))) : "";
            if (letter) return altKey(c);
            // Alt-1 gives 120 and Alt-9 gives 128; 0 follows the 9, as on the keyboard row.
            if (c >= '1' && c <= '9') return extendedKey(120 + c - '1');
            if (c == '0') return extendedKey(129);
            if (c == '-') return extendedKey(130);
            if (c == '=') return extendedKey(131);
            return {};
        }
        default:
            break;
    }
    Codes c = codesOf(k.key);
    // Alt wins over Ctrl, and Ctrl over Shift. A zero in the shift column falls back to the plain
    // code, so Shift-Up is the same key as Up.
    int code = k.alt ? c.alt : k.ctrl ? c.ctrl : k.shift && c.shift ? c.shift : c.plain;
    return code ? extendedKey(code) : std::string{};
}

std::vector<std::string> pcKeysForText(std::string_view utf8) {
    std::vector<std::string> keys;
    size_t i = 0;
    while (i < utf8.size()) {
        auto b = static_cast<unsigned char>(utf8[i++]);
        // Counts the continuation bytes the lead byte promises; -1 marks a byte that cannot start
        // a character, which is skipped alone.
        int extra = b < 0x80             ? 0
                    : (b & 0xE0) == 0xC0 ? 1
                    : (b & 0xF0) == 0xE0 ? 2
                    : (b & 0xF8) == 0xF0 ? 3
                                         : -1;
        if (extra < 0) continue;
        // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 continuation bytes.
        // C3 A9 starts as 3 and ends as 0xE9.
        char32_t u = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 0; k < extra; ++k) {
            if (i >= utf8.size() || (utf8[i] & 0xC0) != 0x80) {
                // The offending byte is not consumed, so the next pass can start a character with
                // it.
                ok = false;
                break;
            }
            u = (u << 6) | (utf8[i++] & 0x3F);
        }
        if (!ok || u < 32 || u == 127) continue;
        int c = unicodeToCp437(u);
        if (c >= 32) keys.emplace_back(1, static_cast<char>(c));
    }
    return keys;
}

void WindowKeyFeed::press(const KeyPress& k, double ms) {
    std::string key = pcKeyForPress(k);
    if (!key.empty()) {
        slots_.push_back({std::move(key), false, ms});
        bool letter = k.key == WindowKey::Character;
        // Setting bit 0x20 lower-cases a letter, so the comparison in text ignores case.
        ownKeyLetter_ = letter ? static_cast<char>(k.ch | 0x20) : 0;
        return;
    }
    // A press without a key of its own ends the wait for an echoed letter, so its text is not
    // mistaken for one.
    ownKeyLetter_ = 0;
    // A typing key: its text follows.
    if (k.key == WindowKey::Character) slots_.push_back({{}, true, ms});
}

void WindowKeyFeed::text(std::string_view utf8, double ms) {
    auto keys = pcKeysForText(utf8);
    if (ownKeyLetter_ && keys.size() == 1 && keys[0].size() == 1 &&
        (keys[0][0] | 0x20) == ownKeyLetter_) {
        ownKeyLetter_ = 0;  // the letter of Alt-X: already a key
        return;
    }
    for (auto& k : keys) {
        // The oldest waiting press gets the character. Text that no press waits for goes to the
        // end of the queue.
        auto slot =
            std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.waiting; });
        if (slot != slots_.end()) {
            slot->key = std::move(k);
            slot->waiting = false;
        } else {
            slots_.push_back({std::move(k), false, ms});
        }
    }
}

double WindowKeyFeed::nextDelivery() const {
    // Slots stand in order of arrival, so the first waiting one has the earliest deadline.
    for (const Slot& s : slots_)
        if (s.waiting) return s.since + kTextWait;
    return -1;
}

void WindowKeyFeed::deliver(Keyboard& keys, double ms) {
    size_t n = 0;
    for (; n < slots_.size(); ++n) {
        Slot& s = slots_[n];
        // A press still within its time holds back everything behind it. With a typing press at 0
        // ms and Up at 10 ms, nothing leaves at 100 ms; at 250 ms the first is dropped without a
        // key and Up is pushed.
        if (s.waiting && ms - s.since < kTextWait) break;
        if (!s.waiting) keys.push(std::move(s.key));
    }
    slots_.erase(slots_.begin(), slots_.begin() + static_cast<long>(n));
}

}  // namespace zolt::platform
