/*
 * Turns a key's name into the characters the keyboard buffer would hold, trying one form after
 * another: single character, plain name, extended key, function key, then Alt or Ctrl with a
 * letter. Names longer than one character are uppercased first, so their case does not matter, and
 * a name that fits no form gives nullopt.
 */
#include "platform/keyboard.h"

#include <cctype>
#include <utility>

namespace zolt::platform {

std::optional<std::string> keyFromName(std::string_view name) {
    // Returned before the uppercasing, so "a" and "A" stay different keys.
    if (name.size() == 1) return std::string(name);
    std::string up;
    for (char c : name) up += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static const std::pair<const char*, std::string> plain[] = {
        {"SPACE", " "}, {"ENTER", "\r"}, {"ESC", "\x1b"}, {"TAB", "\t"}, {"BKSP", "\b"},
    };
    for (auto& [n, k] : plain)
        if (up == n) return k;
    static const std::pair<const char*, int> ext[] = {
        {"UP", scan::Up},
        {"DOWN", scan::Down},
        {"LEFT", scan::Left},
        {"RIGHT", scan::Right},
        {"PGUP", scan::PgUp},
        {"PGDN", scan::PgDn},
        {"HOME", scan::Home},
        {"END", scan::End},
        {"INS", scan::Ins},
        {"DEL", scan::Del},
        {"CTRL-PGUP", scan::CtrlPgUp},
        {"CTRL-PGDN", scan::CtrlPgDn},
    };
    for (auto& [n, code] : ext)
        if (up == n) return extendedKey(code);
    if (up.size() >= 2 && up.size() <= 3 && up[0] == 'F') {
        int n = 0;
        for (size_t i = 1; i < up.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(up[i]))) return std::nullopt;
            n = n * 10 + (up[i] - '0');
        }
        // "F10" gives n = 10 and scan code 59 + 10 - 1 = 68; "F0" and "F11" are unknown.
        if (n >= 1 && n <= 10) return extendedKey(scan::F1 + n - 1);
        return std::nullopt;
    }
    if (up.size() == 5 && up.compare(0, 4, "ALT-") == 0 && up[4] >= 'A' && up[4] <= 'Z')
        return altKey(up[4]);
    // "CTRL-C" becomes 'C' - 'A' + 1 = character 3.
    if (up.size() == 6 && up.compare(0, 5, "CTRL-") == 0 && up[5] >= 'A' && up[5] <= 'Z')
        return std::string(1, static_cast<char>(up[5] - 'A' + 1));
    return std::nullopt;
}

}  // namespace zolt::platform
