#pragma once
// The user's terminal as the screen and keyboard of a text-mode program: the 80 x 25 text
// screen drawn with ANSI colours and Unicode glyphs, and keys read raw and turned into the PC
// key codes of the keyboard buffer. The terminal is put back as it was on every way out:
// destruction, exit, and the signals that end a program.
#include <memory>
#include <string>

#include "platform/display.h"
#include "platform/text_screen.h"

namespace zolt::platform {

class TerminalDisplay : public Display {
  public:
    // Null with `why` set when standard input and output are not a terminal.
    static std::unique_ptr<TerminalDisplay> open(std::string& why);
    ~TerminalDisplay() override;

    void pump(Keyboard& keys) override;
    void present(const Graphics&) override {}
    void show(const TextScreen& screen);
    void suspend() override;
    void resume() override;
    bool headless() const override { return false; }

  private:
    TerminalDisplay() = default;
    void enter();
    std::string pending_;  // bytes of a key sequence not yet complete
};

// Turns the bytes a terminal sends into keys: ordinary characters, and escape sequences for
// cursor, paging and function keys and Alt+letter as character 0 and the PC scan code. A lone
// ESC at the end of `bytes` is the Escape key unless `more` says the rest may follow.
void decodeTerminalKeys(std::string& bytes, Keyboard& keys, bool more);

// True when standard input and output are both a terminal.
bool stdoutIsTerminal();

// The screen as terminal output: every cell's glyph with its colours, then the cursor.
std::string renderTextScreen(const TextScreen& screen);

}  // namespace zolt::platform
