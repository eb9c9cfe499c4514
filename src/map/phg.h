#pragma once
// Power-height-gain coverage of a station, from its PHG text.
#include <string>
#include <string_view>

namespace zolt {

struct PhgCircle {
    std::string text;        // the seven characters used, "PHGphgd" or "DFSshgd"
    double rangeMiles = 0;   // radius of the coverage circle
    double directivity = 0;  // degrees, 0 for an omnidirectional antenna
};

// `plotMode2` is the signal-strength plot, where a DFS power term is 10 / p^2.
PhgCircle phgOf(std::string_view positLine, bool plotMode2);

// Colours of the signal-strength plot's filled circles, by the caller's index 0..9.
int phgFillColour(int index);

}  // namespace zolt
