#pragma once
// Front ends that show the framebuffer and bring keys in: a real window, or none at all.
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace zolt::platform {

class Display {
  public:
    virtual ~Display() = default;
    // Gathers pending input events into the keyboard buffer; never blocks.
    virtual void pump(Keyboard& keys) = 0;
    // Shows the framebuffer when it changed since the last call.
    virtual void present(const Graphics& g) = 0;
    // Hands the terminal back (for the command interpreter) and takes it again.
    virtual void suspend() {}
    virtual void resume() {}
    virtual bool headless() const = 0;
    // A descriptor that becomes readable when window events arrive, or -1 when the front end
    // has none and must be looked at now and then instead.
    virtual int eventFd() const { return -1; }
    // Whether events are already waiting where the descriptor cannot show them (read from it
    // into the library's own queue): then sleeping on the descriptor would miss them.
    virtual bool eventsWaiting() { return false; }
    // Real seconds until keys held back for a press's text are let go without new events,
    // infinity when none are held.
    virtual double keysDueIn() const { return std::numeric_limits<double>::infinity(); }
    // What the window shows, as 0xRRGGBB rows of its size; false when there is no window.
    virtual bool windowPixels(std::vector<uint32_t>& rgb, int& width, int& height) const {
        return false;
    }
    // Full screen on or off (F11, Alt-Enter); whether it is on.
    virtual void toggleFullScreen() {}
    virtual bool fullScreen() const { return false; }
    // Called when the user closes the window; the program decides what quitting means.
    std::function<void()> onCloseRequest;
};

class HeadlessDisplay : public Display {
  public:
    void pump(Keyboard&) override {}
    void present(const Graphics&) override {}
    bool headless() const override { return true; }
};

struct WindowOptions {
    // Scaled to fill the 4:3 area with blended pixels, instead of whole multiples.
    bool smooth = false;
    // The window's icon, 0xAARRGGBB rows of iconSize x iconSize; none when empty.
    std::vector<uint32_t> icon;
    int iconSize = 0;
};

// A resizable SDL2 window showing the display it models at 4:3 (sharp whole multiples unless
// `smooth`); F11 and Alt-Enter switch full screen on and off. Null with `why` set when no
// display can be opened. An invisible off-screen window only when SDL_VIDEODRIVER names one
// (tests).
std::unique_ptr<Display> makeWindowDisplay(const std::string& title, std::string& why,
                                           const WindowOptions& options = {});

}  // namespace zolt::platform
