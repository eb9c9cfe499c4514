#pragma once
#include <stdexcept>
#include <string>

namespace zolt::platform {

// Thrown to end the program from wherever it is (quit, a fatal error, a script's "exit");
// main catches it and returns the status.
struct ProgramExit {
    int status = 0;
    std::string message;
};

}  // namespace zolt::platform
