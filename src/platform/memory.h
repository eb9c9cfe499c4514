#pragma once
// How much memory the system has to spare, for the help screens' " Memory:" figures.

namespace zolt::platform {

// In megabytes, small enough for the screen's seven digits.
struct MemoryFigures {
    double availableMb = 0;  // what programs could still get
    double unusedMb = 0;     // what nothing uses at all
};

// Zeros when the system does not say.
MemoryFigures memoryFigures();

}  // namespace zolt::platform
