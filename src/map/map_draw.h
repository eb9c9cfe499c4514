#pragma once
// Small drawing helpers shared by the map screen's files.
#include <cmath>
#include <cstdint>

#include "station/station.h"

namespace zolt::mapdraw {

// A screen coordinate as an int; far-off points stay far off without overflowing.
inline int px(double v) {
    if (!(v > -1e6)) return -1000000;
    if (v > 1e6) return 1000000;
    // Halves away from zero, as lround, without a library call: v less its whole part is exact.
    int whole = static_cast<int>(v);
    double part = v - whole;
    return whole + (part >= 0.5) - (part <= -0.5);
}

inline int cellHeight(const Station& s) {
    return static_cast<int>(std::lround(14 * s.op.aspectY));
}

// A rectangle outline around text columns first..first+count-1 of rows top..bottom.
inline void frameText(Station& s, int top, int bottom, int first, int count, int colour) {
    int h = cellHeight(s);
    s.io.gfx().box((first - 1) * 8, (top - 1) * h, (first - 1 + count) * 8 - 1, bottom * h - 1,
                   colour);
}

// A line clipped to the screen first, so that a far-off end costs nothing.
void clippedLine(Station& s, double x1, double y1, double x2, double y2, int colour,
                 uint16_t style = 0xFFFF);

}  // namespace zolt::mapdraw
