#pragma once
// Drives a program from a text file, one command a line, for tests and demonstrations:
//   key NAME        one key (see keyFromName)
//   type TEXT       the characters of TEXT, one key each
//   click X Y       a left mouse click at that pixel of the 640 x 350 screen
//   wheel up|down   one turn of the mouse wheel (up: away from the user)
//   wait SECONDS    lets the program run that long on its own clock
//   screenshot F    the screen as a PNG
//   windowshot F    what the window shows, as a PNG of the window's size
//   textdump F      the 25 text rows, 80 characters each, UTF-8
//   exit            ends the program at once, saving nothing
// Blank lines and lines starting with '#' are skipped. Keys go into the same keyboard buffer
// as real ones, clicks and wheel turns into its mouse queue.
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace zolt::platform {

// What a script can capture of the screen it drives.
struct ScriptScreen {
    std::function<std::string()> textDump;  // 25 rows + "\n" each
    std::function<bool(const std::string& path, std::string& why)> screenshot;  // may be empty
    // What the window shows, at the window's size (its borders too); may be empty.
    std::function<bool(const std::string& path, std::string& why)> windowshot;
};
ScriptScreen graphicsScreen(const Graphics& g);

class Script {
  public:
    // False with `why` set when the file cannot be read, is no regular file (a folder, a FIFO,
    // a device) or is larger than kMaxBytes.
    bool load(const std::string& path, std::string& why);
    static constexpr size_t kMaxBytes = 1 << 20;
    static constexpr size_t kMaxLine = 4096;  // a longer line ends the program at its turn
    void loadText(const std::string& text);
    // Runs the commands that are due; throws ProgramExit on "exit" or a bad line.
    void step(Clock& clock, Keyboard& keys, const ScriptScreen& screen);
    bool finished() const { return next_ >= lines_.size() && !waiting_; }
    // Seconds of program time until the running wait ends (0 when none runs).
    double waitLeft(Clock& clock) const;

  private:
    std::vector<std::string> lines_;
    size_t next_ = 0;
    bool waiting_ = false;
    double waitUntil_ = 0;
};

}  // namespace zolt::platform
