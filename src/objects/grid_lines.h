#pragma once
// Lines of a map grid: meridians and parallels on whole multiples of a spacing.
#include <cstdint>
#include <functional>

namespace zolt {
struct Station;

// How one grid line is drawn; false leaves it out. `index` is the line's degrees divided by
// the spacing (a whole number).
using GridLineStyle = std::function<bool(long index, int& colour, uint16_t& pattern)>;

// Meridians every lonStep and parallels every latStep degrees across the map, stepping out
// from the centre until they leave the screen or the world.
void drawGridLines(Station& s, double lonStep, double latStep, const GridLineStyle& style);
}  // namespace zolt
