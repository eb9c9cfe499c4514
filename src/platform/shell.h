#pragma once
#include <string>

namespace zolt::platform {

// The user's command interpreter, run interactively in the terminal that started the program.
class Shell {
  public:
    virtual ~Shell() = default;
    // Runs it and returns when it exits; false with `why` set when there is no terminal.
    virtual bool run(std::string& why) = 0;
};

class TerminalShell : public Shell {
  public:
    bool run(std::string& why) override;
};

// For tests: counts the runs.
class FakeShell : public Shell {
  public:
    bool run(std::string& why) override {
        ++runs;
        if (!available) why = "no terminal";
        return available;
    }
    int runs = 0;
    bool available = true;
};

}  // namespace zolt::platform
