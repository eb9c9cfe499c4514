#pragma once
// The map catalogue, the resident maps and the drawing state.
#include <array>
#include <cstdint>
#include <string>

namespace zolt {

struct MapState {
    // Drawing scratch shown by the fatal diagnostic screen.
    double X = 0, Y = 0, X1 = 0, Y1 = 0;
};

}  // namespace zolt
