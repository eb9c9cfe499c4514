#pragma once
// Everything outside the process, in one place: the program logic receives a Platform and
// never calls the operating system itself. Real programs and tests assemble different
// backends behind the same interface.
#include <functional>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/script.h"
#include "platform/serial.h"
#include "platform/shell.h"
#include "platform/speaker.h"

namespace zolt::platform {

class Platform {
  public:
    Platform(std::unique_ptr<Clock> clock, Files files, std::unique_ptr<Display> display,
             std::unique_ptr<Speaker> speaker, std::unique_ptr<Shell> shell);

    Clock& clock() { return *clock_; }
    Files& files() { return files_; }
    Keyboard& keys() { return keys_; }
    Graphics& gfx() { return gfx_; }
    Display& display() { return *display_; }
    Speaker& speaker() { return *speaker_; }
    Shell& shell() { return *shell_; }
    Random& rng() { return rng_; }

    // "COM1:" is port 1, "COM2:" port 2; a port never set is a NullSerial.
    SerialPort& com(int n);
    void setCom(int n, std::unique_ptr<SerialPort> port);
    static int portNumber(const std::string& name);  // 1, 2, or 0 for "NONE" and the like

    // A message for the terminal the program was started from (standard error): a device
    // that is missing, lost or back. Tests catch them with onReport.
    void report(const std::string& text);
    std::function<void(const std::string&)> onReport;

    // What a station reset in place puts back of the platform itself: the screen and the
    // random numbers; the keyboard is emptied. The backends are their owner's to reset.
    struct Saved {
        Graphics::Saved screen;
        Random rng;
    };
    void save(Saved& to) const {
        gfx_.save(to.screen);
        to.rng = rng_;
    }
    void restore(const Saved& from) {
        gfx_.restore(from.screen);
        rng_ = from.rng;
        keys_.clear();
    }

    void setScript(std::unique_ptr<Script> script) { script_ = std::move(script); }
    Script* script() { return script_.get(); }

    // Gathers window events, runs the script's due commands and shows the screen if it
    // changed. Called by every wait and every pass of a main loop.
    void pump();
    // Waits until input arrives (serial data, and a key unless wakeOnKey is false) or
    // maxSeconds of program time pass, whichever is first. Sleeps instead of spinning: a
    // timed pause passes wakeOnKey false so that a key waiting in the buffer cannot cut it
    // short. Mouse events wake only the main loop (wakeOnMouse), the one reader of them: a
    // prompt that waits for a key sleeps on while they queue.
    void idle(double maxSeconds, bool wakeOnKey = true, bool wakeOnMouse = false);

  private:
    std::unique_ptr<Clock> clock_;
    Files files_;
    std::unique_ptr<Display> display_;
    std::unique_ptr<Speaker> speaker_;
    std::unique_ptr<Shell> shell_;
    std::unique_ptr<SerialPort> com_[2];
    std::unique_ptr<Script> script_;
    Keyboard keys_;
    Graphics gfx_;
    Random rng_;
    uint64_t shownVersion_ = ~0ull;
};

}  // namespace zolt::platform
