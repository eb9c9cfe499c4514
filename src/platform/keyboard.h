#pragma once
// The keyboard buffer as a PC BIOS delivers it: an ordinary key is one character; cursor,
// function, Alt and Ctrl-paging keys are character 0 followed by the PC scan code.
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace zolt::platform {

namespace scan {
constexpr int F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67,
              F10 = 68;
constexpr int Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80, PgDn = 81,
              Ins = 82, Del = 83, CtrlPgDn = 118, CtrlPgUp = 132;
// Alt + letter, indexed by letter - 'A'.
constexpr int Alt[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                         49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
}  // namespace scan

inline std::string extendedKey(int scanCode) {
    return std::string(1, '\0') + static_cast<char>(scanCode);
}
inline std::string altKey(char letter) {
    return extendedKey(scan::Alt[(letter & 0x5f) - 'A']);
}

// A mouse event on the station's picture: a left click at a framebuffer pixel, or a turn of
// the wheel (up: away from the user).
struct MouseEvent {
    enum class Kind { Click, WheelUp, WheelDown };
    Kind kind = Kind::Click;
    int x = 0, y = 0;
};

// Keys, and beside them the mouse events, which only the keyboard step reads: a prompt
// waiting for a key never takes a click for one.
class Keyboard {
  public:
    void push(std::string key) { queue_.push_back(std::move(key)); }
    bool hasKey() const { return !queue_.empty(); }
    // The next key, or "" when none waits; never blocks.
    std::string read() {
        if (queue_.empty()) return {};
        std::string k = std::move(queue_.front());
        queue_.pop_front();
        return k;
    }
    void clear() {
        queue_.clear();
        mouse_.clear();
    }
    size_t size() const { return queue_.size(); }

    // Clicks made while nothing reads them (a prompt waits) are kept, a few of them.
    void pushMouse(const MouseEvent& e) {
        if (mouse_.size() < kMouseQueue) mouse_.push_back(e);
    }
    static constexpr size_t kMouseQueue = 16;
    bool hasMouse() const { return !mouse_.empty(); }
    std::optional<MouseEvent> readMouse() {
        if (mouse_.empty()) return std::nullopt;
        MouseEvent e = mouse_.front();
        mouse_.pop_front();
        return e;
    }

  private:
    std::deque<std::string> queue_;
    std::deque<MouseEvent> mouse_;
};

// Key names of the script language and the tests: a single character, SPACE, ENTER, ESC, TAB,
// BKSP, F1-F10, UP, DOWN, LEFT, RIGHT, PGUP, PGDN, CTRL-PGUP, CTRL-PGDN, HOME, END, INS, DEL,
// ALT-A..ALT-Z, CTRL-A..CTRL-Z. Empty when the name is unknown.
std::optional<std::string> keyFromName(std::string_view name);

}  // namespace zolt::platform
