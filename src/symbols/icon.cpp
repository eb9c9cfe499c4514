/*
 * Turns one station symbol into a square icon in two steps. symbolPicture plots the symbol on the
 * station's own graphics screen and cuts it out as a cropped Picture; iconOfSize then resamples
 * that picture onto a rounded tile and needs no station. The first step switches the screen mode
 * and draws over what the screen held, without putting it back. Colours carry straight opacity
 * throughout, except in the running sum of the sampling loop.
 */
#include "symbols/icon.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics.h"
#include "station/station.h"
#include "symbols/symbols.h"

namespace zolt::desktop {

namespace {

constexpr int kSamples = 4;  // per axis and output pixel

// Straight colour and its opacity, 0..1 each.
struct Colour {
    double r = 0, g = 0, b = 0, a = 0;
};

Colour colourOf(uint32_t argb) {
    return {(argb >> 16 & 0xFF) / 255.0, (argb >> 8 & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
            (argb >> 24) / 255.0};
}

uint32_t pack(const Colour& c) {
    // Clamped before scaling, so a sum slightly above 1 cannot spill into the neighbouring byte;
    // 0.5 becomes 128.
    auto byte = [](double v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    return byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// `top` over `under`.
Colour over(const Colour& top, const Colour& under) {
    Colour out;
    out.a = top.a + under.a * (1 - top.a);
    // Two clear colours would lead to a division by zero in mix.
    if (out.a <= 0) return {};
    auto mix = [&](double t, double u) { return (t * top.a + u * under.a * (1 - top.a)) / out.a; };
    out.r = mix(top.r, under.r);
    out.g = mix(top.g, under.g);
    out.b = mix(top.b, under.b);
    return out;
}

// How much of the pixel at (x, y) lies inside a square of `size` with rounded corners.
double tileCover(int x, int y, int size) {
    const double radius = size / 6.0;
    int inside = 0;
    for (int j = 0; j < kSamples; ++j) {
        for (int i = 0; i < kSamples; ++i) {
            double px = x + (i + 0.5) / kSamples, py = y + (j + 0.5) / kSamples;
            // dx and dy are zero between the corner centres, so a sample is lost only where both
            // are large, in a corner. With size 48 the radius is 8.
            double dx = std::max({radius - px, px - (size - radius), 0.0});
            double dy = std::max({radius - py, py - (size - radius), 0.0});
            inside += dx * dx + dy * dy <= radius * radius;
        }
    }
    return static_cast<double>(inside) / (kSamples * kSamples);
}

}  // namespace

Picture symbolPicture(Station& s, char code, int colour) {
    auto& g = s.gfx();
    g.setMode(platform::ScreenMode::Ega);
    const int cx = platform::Graphics::kWidth / 2, cy = g.height() / 2;
    // Drawn on two grounds: what stays the same is the symbol, black strokes included.
    auto render = [&](int ground) {
        g.fillBox(0, 0, platform::Graphics::kWidth - 1, g.height() - 1, ground);
        g.resetDraw();
        drawSymbol(s, code, cx, cy, colour);
        return g.pixels();
    };
    const std::vector<uint8_t> first = render(0);
    // The second ground avoids the symbol's colour, which a flood fill would take for its border.
    // Ground pixels differ between the two drawings, 0 against 8 or 7.
    const std::vector<uint8_t> second = render(colour == 8 ? 7 : 8);

    const int w = platform::Graphics::kWidth, h = g.height();
    // The bounds start inside out; right still at -1 after the scan means that no pixel matched,
    // and the picture stays 0 x 0.
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (first[y * w + x] != second[y * w + x]) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    Picture p;
    if (right < 0) return p;
    p.width = right - left + 1;
    p.height = bottom - top + 1;
    // The new pixels start at 0, which is clear, so the loop sets just the symbol's own.
    p.argb.resize(static_cast<size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const size_t i = static_cast<size_t>(top + y) * w + left + x;
            if (first[i] == second[i])
                p.argb[static_cast<size_t>(y) * p.width + x] =
                    0xFF000000u | platform::kEgaPalette[first[i] & 15];
        }
    }
    return p;
}

Picture iconOfSize(const Picture& p, int size, double pixelAspect) {
    Picture out;
    if (size <= 0) return out;
    out.width = out.height = size;
    out.argb.assign(static_cast<size_t>(size) * size, 0);
    const double inner = size * 0.78;
    const double tall = p.height * pixelAspect;
    // Output pixels per source pixel width, set by the larger side. A 17 x 9 picture at aspect
    // 1.371 is 12.3 tall; on size 48 the scale is 37.44 / 17 = 2.2. An empty picture gives 0,
    // which skips the sampling and leaves the bare tile.
    const double scale = p.width > 0 ? inner / std::max<double>(p.width, tall) : 0;
    const double ox = (size - p.width * scale) / 2, oy = (size - tall * scale) / 2;
    const Colour ground = colourOf(0xFF000000u | platform::kEgaPalette[0]);
    const Colour edge = colourOf(0xFF000000u | platform::kEgaPalette[8]);
    const double edgeWidth = std::max(1.0, size / 40.0);

    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Colour sum;  // premultiplied
            for (int j = 0; j < kSamples && scale > 0; ++j) {
                for (int i = 0; i < kSamples; ++i) {
                    const double sx = (x + (i + 0.5) / kSamples - ox) / scale;
                    const double sy = (y + (j + 0.5) / kSamples - oy) / (scale * pixelAspect);
                    if (sx < 0 || sy < 0 || sx >= p.width || sy >= p.height) continue;
                    const Colour c = colourOf(p.at(static_cast<int>(sx), static_cast<int>(sy)));
                    // Weighted by opacity, so that clear samples do not darken the symbol's edges.
                    sum.r += c.r * c.a;
                    sum.g += c.g * c.a;
                    sum.b += c.b * c.a;
                    sum.a += c.a;
                }
            }
            Colour symbol;
            // Colour is divided by the opacity found, opacity by the full sample count: 4 white
            // samples of 16 give white at 0.25.
            if (sum.a > 0)
                symbol = {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a,
                          sum.a / (kSamples * kSamples)};
            // The tile: black inside a thin grey rim, with rounded corners.
            const double cover = tileCover(x, y, size);
            // Measured from the pixel's centre to the nearest straight side; the rounding comes
            // from cover alone.
            const double rim = std::min({x + 0.5, y + 0.5, size - x - 0.5, size - y - 0.5});
            Colour tile = rim < edgeWidth ? edge : ground;
            tile.a = cover;
            out.argb[static_cast<size_t>(y) * size + x] = pack(over(symbol, tile));
        }
    }
    return out;
}

}  // namespace zolt::desktop
