#pragma once
// How much memory the system has to spare, for the help screens' " Memory:" figures.

namespace zolt::platform {

struct MemoryFigures {
    double availableKb = 0;  // what programs could still get
    double unusedKb = 0;     // what nothing uses at all
};

// Zeros when the system does not say.
MemoryFigures memoryFigures();

}  // namespace zolt::platform
