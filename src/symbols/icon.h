#pragma once
// The desktop icon: one of the station's own symbols, drawn by the station's renderer and
// scaled into a square picture with a clear background.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zolt {
struct Station;
}

namespace zolt::desktop {

// Pixels 0xAARRGGBB, row by row.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
    uint32_t at(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

// The symbol as the station plots it, cut out of the screen: its own pixels opaque in their
// palette colours (black strokes included), everything around them clear. Empty when the
// code draws nothing.
Picture symbolPicture(Station& s, char code, int colour);

// `p` on a `size` x `size` tile in the map's black, fitted with a margin and centred, each
// pixel `pixelAspect` times as tall as it is wide (as on the screen being modelled) and
// area-sampled so that its edges stay smooth at any size.
Picture iconOfSize(const Picture& p, int size, double pixelAspect);

// A pixel's height over its width on the 640 x 350 screen shown at 4:3.
inline constexpr double kEgaPixelAspect = (3.0 / 350) / (4.0 / 640);

}  // namespace zolt::desktop
