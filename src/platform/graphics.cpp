#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <type_traits>

#include "platform/font.h"

namespace zolt::platform {

const uint32_t kEgaPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                  0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                  0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

int roundPixel(double v) {
    // Coordinates far off screen are clipped anyway; keep them inside int.
    v = std::clamp(v, -1e9, 1e9);
    return static_cast<int>(std::floor(v + 0.5));
}

// An arc angle as the program gives it: its size below 2 pi, and whether it was negative.
double arcAngle(double a, bool& radiusLine) {
    radiusLine = a < 0;
    a = std::fabs(a);
    if (!std::isfinite(a)) return 0;
    return std::fmod(a, kTwoPi);
}

}  // namespace

Graphics::Graphics() {
    setMode(ScreenMode::Ega);
}
Graphics::~Graphics() {
    if (std::getenv("ZOLT_FRAME_LOG")) {
        uint64_t h = 1469598103934665603ull;
        for (auto p : pixels()) {
            h ^= p;
            h *= 1099511628211ull;
        }
        uint64_t t = 1469598103934665603ull;
        for (unsigned char c : textDump()) {
            t ^= c;
            t *= 1099511628211ull;
        }
        std::printf("FRAME %016llx %016llx\n", (unsigned long long)h, (unsigned long long)t);
        std::fflush(stdout);
    }
}

// Saved and Graphics name the same fields alike, so one list serves both ways.
template <class To, class From>
void Graphics::copyPicture(To& to, const From& from) {
    to.mode_ = from.mode_;
    to.height_ = from.height_;
    std::copy(std::begin(from.refused_), std::end(from.refused_), std::begin(to.refused_));
    // The two pictures never overlap: memcpy, which the sanitizer builds run at full speed
    // where the vector's own copy goes through their byte-by-byte memmove.
    to.pixels_.resize(from.pixels_.size());
    std::memcpy(to.pixels_.data(), from.pixels_.data(), from.pixels_.size());
    to.shadow_ = from.shadow_;
    to.colours_ = from.colours_;
    to.cellState_ = from.cellState_;
    to.keep_ = from.keep_;
    to.waitingCols_ = from.waitingCols_;
    to.waitingRows_ = from.waitingRows_;
    to.rowOfY_ = from.rowOfY_;
    to.lastX_ = from.lastX_;
    to.lastY_ = from.lastY_;
    to.row_ = from.row_;
    to.col_ = from.col_;
    to.fg_ = from.fg_;
    to.bg_ = from.bg_;
    to.drawColour_ = from.drawColour_;
    to.drawScale_ = from.drawScale_;
    to.drawAngle_ = from.drawAngle_;
    to.useStamps_ = from.useStamps_;
}

void Graphics::save(Saved& to) const {
    copyPicture(to, *this);
}

void Graphics::restore(const Saved& from) {
    copyPicture(*this, from);
    touch();
}

void Graphics::refuseMode(ScreenMode m, bool r) {
    refused_[static_cast<int>(m)] = r;
}

bool Graphics::setMode(ScreenMode m) {
    if (refused_[static_cast<int>(m)]) return false;
    mode_ = m;
    height_ = m == ScreenMode::Ega ? 350 : 200;
    pixels_.assign(static_cast<size_t>(kWidth * height_), 0);
    shadow_.assign(kRows * kCols, ' ');
    clearTextState();
    rowOfY_.resize(static_cast<size_t>(height_));
    for (int y = 0; y < height_; ++y)
        rowOfY_[static_cast<size_t>(y)] = static_cast<uint8_t>(y / cellHeight());
    row_ = col_ = 1;
    lastX_ = kWidth / 2;
    lastY_ = height_ / 2;
    touch();
    return true;
}

double Graphics::defaultAspect() const {
    return 4.0 / 3.0 * height_ / kWidth;
}

void Graphics::pset(int x, int y, int c) {
    lastX_ = x;
    lastY_ = y;
    noteTouched(x, y, x, y);
    if (x < 0 || y < 0 || x >= kWidth || y >= height_) return;
    if (waitingRows_) keepPixel(x, y);
    pixels_[static_cast<size_t>(y * kWidth + x)] = static_cast<uint8_t>(ink(c));
    touch();
}

int Graphics::point(int x, int y) const {
    if (x < 0 || y < 0 || x >= kWidth || y >= height_) return -1;
    settleText(x, y, x, y);
    return pixels_[static_cast<size_t>(y * kWidth + x)];
}

void Graphics::line(int x1, int y1, int x2, int y2, int colour, uint16_t style) {
    lastX_ = x2;
    lastY_ = y2;
    noteTouched(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    touch();
    uint8_t c = static_cast<uint8_t>(ink(colour));
    int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1;
    int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    bool xMajor = adx >= ady;
    int64_t steps = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    // Step i of the line, counted from (x1,y1); the minor axis rounds to the nearest pixel.
    // Below 2^31 steps the rounding fits 64-bit arithmetic; only far-away points need 128.
    const bool narrow = steps < (int64_t{1} << 31);
    auto at = [&](int64_t i, int64_t& x, int64_t& y) {
        int64_t m = 0;
        if (minor == 0 || steps == 0)
            m = 0;
        else if (narrow)
            m = (2 * i * minor + steps) / (2 * steps);
        else
            m = static_cast<int64_t>((__int128{2} * i * minor + steps) / (2 * steps));
        x = x1 + sx * (xMajor ? i : m);
        y = y1 + sy * (xMajor ? m : i);
    };
    // Only the steps that can fall on the screen are walked, so a line to a far-away map
    // point costs no more than one across the screen; the dash pattern keeps its phase.
    int64_t lo = 0, hi = steps;
    int64_t from = xMajor ? x1 : y1, size = xMajor ? kWidth : height_;
    int dir = xMajor ? sx : sy;
    int64_t mFrom = xMajor ? y1 : x1, mSize = xMajor ? height_ : kWidth;
    const bool onScreen = x1 >= 0 && x2 >= 0 && y1 >= 0 && y2 >= 0 && x1 < kWidth && x2 < kWidth &&
                          y1 < height_ && y2 < height_;
    if (!onScreen) clipSteps(from, size, dir, mFrom, mSize, xMajor ? sy : sx, steps, minor, lo, hi);
    if (minor == 0 && style == 0xFFFF) {
        // Solid rows and columns (frames, boxes): the clipped run is written directly.
        if (lo > hi || mFrom < 0 || mFrom >= mSize) return;
        int64_t a = from + dir * lo, b = from + dir * hi;
        if (a > b) std::swap(a, b);
        if (xMajor)
            keepRect(static_cast<int>(a), y1, static_cast<int>(b), y1);
        else
            keepRect(x1, static_cast<int>(a), x1, static_cast<int>(b));
        if (xMajor) {
            std::memset(&pixels_[static_cast<size_t>(y1 * kWidth + a)], c,
                        static_cast<size_t>(b - a + 1));
        } else {
            for (int64_t y = a; y <= b; ++y) pixels_[static_cast<size_t>(y * kWidth + x1)] = c;
        }
        return;
    }
    if (lo > hi) return;
    // Step by step the minor offset grows by 0 or 1: `rest` is what the rounding of step i
    // left over, 2 i minor + steps - m 2 steps, kept in 0 .. 2 steps - 1.
    const int64_t twoSteps = 2 * steps, twoMinor = 2 * minor;
    int64_t m = 0, rest = steps;
    if (minor != 0 && lo != 0) {
        __int128 n = __int128{2} * lo * minor + steps;
        m = static_cast<int64_t>(n / twoSteps);
        rest = static_cast<int64_t>(n - __int128{m} * twoSteps);
    }
    const int64_t stepX = xMajor ? sx : 0, stepY = xMajor ? 0 : sy;
    const int64_t minorX = xMajor ? 0 : sx, minorY = xMajor ? sy : 0;
    int64_t x = x1 + stepX * lo + minorX * m, y = y1 + stepY * lo + minorY * m;
    auto step = [&]() __attribute__((always_inline)) {
        x += stepX;
        y += stepY;
        rest += twoMinor;
        if (rest >= twoSteps) {
            rest -= twoSteps;
            x += minorX;
            y += minorY;
        }
    };
    int64_t ex = x2, ey = y2;
    if (!onScreen) {
        // The steps on the screen are one run (both coordinates only ever move one way):
        // the slack clipSteps leaves at its ends goes, so that the walk need not look.
        auto off = [&](int64_t px, int64_t py) {
            return px < 0 || py < 0 || px >= kWidth || py >= height_;
        };
        while (lo <= hi && off(x, y)) {
            step();
            ++lo;
        }
        if (lo > hi) return;
        at(hi, ex, ey);
        while (off(ex, ey)) at(--hi, ex, ey);
    }
    // Pixels over waiting text cells are marked only when the line passes any.
    const bool keep = waitingUnder(static_cast<int>(std::min(x, ex)), static_cast<int>(std::min(y, ey)),
                                   static_cast<int>(std::max(x, ex)), static_cast<int>(std::max(y, ey)));
    if (keep) {
        for (int64_t i = lo; i <= hi; ++i, step())
            if (style & (0x8000 >> (i & 15))) {
                keepPixel(static_cast<int>(x), static_cast<int>(y));
                pixels_[static_cast<size_t>(y * kWidth + x)] = c;
            }
        return;
    }
    // The common walk: by offset into the picture, every step on the screen.
    uint8_t* const px = pixels_.data();
    const int64_t major = stepX + stepY * kWidth, minorStep = minorX + minorY * kWidth;
    int64_t at0 = y * kWidth + x;
    // `rest` less 2 steps, so that the step of the minor axis is due when it is no longer
    // below 0.
    int64_t due = rest - twoSteps;
    auto walk = [&](auto dashed) __attribute__((always_inline)) {
        for (int64_t i = lo, left = hi - lo + 1; left > 0; ++i, --left) {
            if (!dashed || (style & (0x8000 >> (i & 15)))) px[at0] = c;
            at0 += major;
            due += twoMinor;
            if (due >= 0) {
                due -= twoSteps;
                at0 += minorStep;
            }
        }
    };
    if (style == 0xFFFF)
        walk(std::false_type{});
    else
        walk(std::true_type{});
}

// The steps lo..hi of a line (its major axis from `from` in direction `dir`, its minor one
// from mFrom in mDir) that can fall on the screen.
void Graphics::clipSteps(int64_t from, int64_t size, int dir, int64_t mFrom, int64_t mSize,
                         int mDir, int64_t steps, int64_t minor, int64_t& lo, int64_t& hi) const {
    lo = std::max(lo, dir > 0 ? -from : from - (size - 1));
    hi = std::min(hi, dir > 0 ? size - 1 - from : from);
    // The minor coordinate is within the screen between these steps (a step of slack each
    // way; every pixel is still checked).
    double mLo = mDir > 0 ? -mFrom : mFrom - (mSize - 1),
           mHi = mDir > 0 ? mSize - 1 - mFrom : mFrom;
    if (minor == 0) {
        if (mLo > 0 || mHi < 0) hi = lo - 1;  // a row or column off the screen
    } else {
        double perStep = static_cast<double>(steps) / minor;
        lo = std::max(lo, static_cast<int64_t>(std::floor((mLo - 0.5) * perStep)) - 1);
        hi = std::min(hi, static_cast<int64_t>(std::ceil((mHi + 0.5) * perStep)) + 1);
    }
    lo = std::max<int64_t>(lo, 0);
    hi = std::min(hi, steps);
}

void Graphics::box(int x1, int y1, int x2, int y2, int colour, uint16_t style) {
    const int h = cellHeight();
    if (style == 0xFFFF && x1 == 0 && x2 == kWidth - 1 && y1 >= 0 && y1 % h == 0 &&
        y2 == y1 + h - 1 && y2 < height_) {
        frameTextRow(y1 / h, colour);
        lastX_ = x2;
        lastY_ = y2;
        return;
    }
    // The pattern runs on round the corners, as one outline.
    uint16_t s = style;
    auto side = [&](int ax, int ay, int bx, int by) {
        line(ax, ay, bx, by, colour, s);
        int len = std::max(std::abs(bx - ax), std::abs(by - ay)) + 1;
        int r = len & 15;
        s = static_cast<uint16_t>((s << r) | (s >> ((16 - r) & 15)));
    };
    if (x1 == x2 || y1 == y2) {
        line(x1, y1, x2, y2, colour, style);
    } else {
        int dx = x2 > x1 ? 1 : -1, dy = y2 > y1 ? 1 : -1;
        side(x1, y1, x2, y1);
        side(x2, y1 + dy, x2, y2);
        side(x2 - dx, y2, x1, y2);
        if (y2 - dy != y1) side(x1, y2 - dy, x1, y1 + dy);
    }
    lastX_ = x2;
    lastY_ = y2;
}

// The same pixels and marks as the four sides drawn one by one, written side by side.
void Graphics::frameTextRow(int r, int colour) {
    const int h = cellHeight(), top = r * h, bottom = top + h - 1;
    noteTouched(0, top, kWidth - 1, bottom);
    touch();
    const auto c = static_cast<uint8_t>(ink(colour));
    uint8_t* p = &pixels_[static_cast<size_t>(top * kWidth)];
    std::memset(p, c, kWidth);
    std::memset(p + static_cast<size_t>((h - 1) * kWidth), c, kWidth);
    for (int y = 1; y < h - 1; ++y) {
        p[y * kWidth] = c;
        p[y * kWidth + kWidth - 1] = c;
    }
    if (!(waitingRows_ & (1u << r))) return;
    uint8_t* state = &cellState_[static_cast<size_t>(r * kCols)];
    auto& keep = keep_[static_cast<size_t>(r)];
    static_assert(kKept == kWaiting << 1 && kWaiting == 1 && kCols % 8 == 0);
    constexpr uint64_t kEveryByte = 0x0101010101010101ull;
    for (int col = 0; col < kCols; col += 8) {
        uint64_t w, k;
        std::memcpy(&w, state + col, 8);
        const uint64_t waiting = w & (kWaiting * kEveryByte), marks = waiting * 0xFF;
        w |= waiting << 1;
        std::memcpy(state + col, &w, 8);
        for (size_t y : {size_t{0}, static_cast<size_t>(h - 1)}) {
            std::memcpy(&k, &keep[y][static_cast<size_t>(col)], 8);
            k |= marks;
            std::memcpy(&keep[y][static_cast<size_t>(col)], &k, 8);
        }
    }
    if (state[0] & kWaiting)
        for (int y = 1; y < h - 1; ++y) keep[static_cast<size_t>(y)][0] |= 0x80;
    if (state[kCols - 1] & kWaiting)
        for (int y = 1; y < h - 1; ++y) keep[static_cast<size_t>(y)][kCols - 1] |= 0x01;
}

void Graphics::fillBox(int x1, int y1, int x2, int y2, int colour) {
    lastX_ = x2;
    lastY_ = y2;
    noteTouched(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    touch();
    int xa = std::max(std::min(x1, x2), 0), xb = std::min(std::max(x1, x2), kWidth - 1);
    int ya = std::max(std::min(y1, y2), 0), yb = std::min(std::max(y1, y2), height_ - 1);
    if (xa > xb || ya > yb) return;
    uint8_t c = static_cast<uint8_t>(ink(colour));
    keepRect(xa, ya, xb, yb);
    for (int y = ya; y <= yb; ++y)
        std::memset(&pixels_[static_cast<size_t>(y * kWidth + xa)], c, xb - xa + 1);
}

void Graphics::circle(double cx, double cy, double r, int colour, std::optional<double> start,
                      std::optional<double> end, std::optional<double> aspect) {
    int x0 = roundPixel(cx), y0 = roundPixel(cy);
    lastX_ = x0;
    lastY_ = y0;
    touch();
    if (!(r >= 0) || !std::isfinite(r)) return;
    double a = aspect.value_or(defaultAspect());
    if (!(a > 0) || !std::isfinite(a)) return;
    double rxd = a <= 1 ? r : r / a, ryd = a <= 1 ? r * a : r;
    // Beyond what 16-bit screen coordinates could ever describe there is nothing to see.
    if (rxd > 65536 || ryd > 65536) return;
    int rx = roundPixel(rxd), ry = roundPixel(ryd);
    noteTouched(x0 - rx, y0 - ry, x0 + rx, y0 + ry);
    uint8_t c = static_cast<uint8_t>(ink(colour));

    bool arc = start.has_value() || end.has_value();
    bool lineStart = false, lineEnd = false;
    double s = arcAngle(start.value_or(0), lineStart);
    double e = end.has_value() ? arcAngle(*end, lineEnd) : kTwoPi;
    auto edge = [&](double t, int& x, int& y) {
        x = x0 + roundPixel(rx * std::cos(t));
        y = y0 - roundPixel(ry * std::sin(t));
    };
    constexpr double eps = 1e-9;
    auto inArc = [&](int ox, int oy) {
        if (!arc) return true;
        double t = rx && ry
                       ? std::atan2(-static_cast<double>(oy) / ry, static_cast<double>(ox) / rx)
                       : std::atan2(-static_cast<double>(oy), ox);
        if (t < 0) t += kTwoPi;
        if (s <= e) return t >= s - eps && t <= e + eps;
        return t >= s - eps || t <= e + eps;
    };
    // Whether a pixel's angle is past the start (t >= s - eps) and before the end
    // (t <= e + eps), per quarter of the circle: always, never, or to be seen. A quarter the
    // start or end falls in (with a margin far above any rounding) sees it from the sign of
    // the cross product with that angle, which is exact enough but for pixels within the
    // margin: those take their angle as before.
    enum { kNever, kAlways, kSee };
    struct Quarter {
        int pastStart = kAlways, beforeEnd = kAlways;
        bool inside = true, outside = false;
    } quarter[4];
    double cosS = 1, sinS = 0, cosE = 1, sinE = 0;
    if (arc) {
        cosS = std::cos(s);
        sinS = std::sin(s);
        cosE = std::cos(e);
        sinE = std::sin(e);
    }
    if (arc) {
        constexpr double kMargin = 1e-6, q = kTwoPi / 4;
        for (int k = 0; k < 4; ++k) {
            double lo = k * q - kMargin, hi = (k + 1) * q + kMargin;
            Quarter& qk = quarter[k];
            qk.pastStart = lo >= s - eps ? kAlways : hi < s - eps ? kNever : kSee;
            qk.beforeEnd = hi <= e + eps ? kAlways : lo > e + eps ? kNever : kSee;
            if (s <= e) {
                qk.inside = qk.pastStart == kAlways && qk.beforeEnd == kAlways;
                qk.outside = qk.pastStart == kNever || qk.beforeEnd == kNever;
            } else {
                qk.inside = qk.pastStart == kAlways || qk.beforeEnd == kAlways;
                qk.outside = qk.pastStart == kNever && qk.beforeEnd == kNever;
            }
        }
    }
    // The cross product of the pixel (ox / rx, -oy / ry) with an angle's direction, times
    // rx ry so that no pixel needs a division; 0 radii count as 1, as the angle takes them.
    const double kx = rx && ry ? rx : 1, ky = rx && ry ? ry : 1;
    const double startX = kx * cosS, startY = ky * sinS, endX = kx * cosE, endY = ky * sinE;
    const double kx2 = kx * kx, ky2 = ky * ky;
    // 1: yes, 0: no, -1: too close to tell (within 1e-6 radians of the angle).
    auto side = [&](int status, double ax, double ay, bool wantPast, double dx, double dy,
                    double margin) __attribute__((always_inline)) {
        if (status != kSee) return status == kAlways ? 1 : 0;
        double cross = -dy * ax - dx * ay;  // radius x sin(t - angle), scaled
        if (cross * cross <= margin) return -1;
        return (cross > 0) == wantPast ? 1 : 0;
    };
    auto seenInArc = [&](const Quarter& qk, int ox, int oy) __attribute__((always_inline)) {
        const double dx = ox, dy = oy, margin = 1e-12 * (dx * dx * ky2 + dy * dy * kx2);
        int a = side(qk.pastStart, startX, startY, true, dx, dy, margin);
        int b = side(qk.beforeEnd, endX, endY, false, dx, dy, margin);
        if (s <= e) {
            if (a == 0 || b == 0) return false;
            if (a == 1 && b == 1) return true;
        } else {
            if (a == 1 || b == 1) return true;
            if (a == 0 && b == 0) return false;
        }
        return inArc(ox, oy);
    };
    const bool keep = waitingUnder(x0 - rx, y0 - ry, x0 + rx, y0 + ry);
    const bool onScreen = x0 - rx >= 0 && y0 - ry >= 0 && x0 + rx < kWidth && y0 + ry < height_;
    auto plot = [&](int ox, int oy) __attribute__((always_inline)) {
        int x = x0 + ox, y = y0 + oy;
        if (!onScreen && (x < 0 || y < 0 || x >= kWidth || y >= height_)) return;
        if (arc) {
            // Counter-clockwise from the right: upper right, upper left, lower left, lower right.
            const Quarter& qk = quarter[ox < 0 ? (oy > 0 ? 2 : 1) : (oy > 0 ? 3 : 0)];
            if (qk.outside || (!qk.inside && !seenInArc(qk, ox, oy))) return;
        }
        if (keep) keepPixel(x, y);
        pixels_[static_cast<size_t>(y * kWidth + x)] = c;
    };

    bool visible = x0 + rx >= 0 && x0 - rx < kWidth && y0 + ry >= 0 && y0 - ry < height_;
    if (visible && (rx == 0 || ry == 0)) {
        for (int i = -rx; i <= rx; ++i) plot(i, 0);
        for (int j = -ry; j <= ry; ++j) plot(0, j);
    } else if (visible) {
        // Midpoint ellipse: one quadrant's points, then each quarter of the circle from them.
        auto& points = circlePoints_;
        points.clear();
        int64_t rx2 = int64_t{rx} * rx, ry2 = int64_t{ry} * ry;
        int64_t x = 0, y = ry;
        int64_t px = 0, py = 2 * rx2 * y;
        double p = ry2 - rx2 * ry + 0.25 * rx2;
        while (px < py) {
            points.push_back({static_cast<int>(x), static_cast<int>(y)});
            ++x;
            px += 2 * ry2;
            if (p < 0) {
                p += ry2 + px;
            } else {
                --y;
                py -= 2 * rx2;
                p += ry2 + px - py;
            }
        }
        p = ry2 * (x + 0.5) * (x + 0.5) + rx2 * double(y - 1) * double(y - 1) - double(rx2) * ry2;
        while (y >= 0) {
            points.push_back({static_cast<int>(x), static_cast<int>(y)});
            --y;
            py -= 2 * rx2;
            if (p > 0) {
                p += rx2 - py;
            } else {
                ++x;
                px += 2 * ry2;
                p += rx2 - py + px;
            }
        }
        // Points off the axes lie in one quarter for each mirror image: lower right, lower
        // left, upper right, upper left. Those on an axis are placed point by point.
        static constexpr int kMirrorX[4] = {1, -1, 1, -1}, kMirrorY[4] = {1, 1, -1, -1};
        static constexpr int kQuarterOf[4] = {3, 2, 0, 1};
        for (int mirror = 0; mirror < 4; ++mirror) {
            const int mx = kMirrorX[mirror], my = kMirrorY[mirror];
            const Quarter& qk = quarter[kQuarterOf[mirror]];
            const bool each = arc && !qk.inside;
            for (const CirclePoint& q : points) {
                const int ox = mx * q.x, oy = my * q.y;
                if (q.x == 0 || q.y == 0) {
                    plot(ox, oy);
                    continue;
                }
                if (each && (qk.outside || !seenInArc(qk, ox, oy))) continue;
                const int x = x0 + ox, y = y0 + oy;
                if (!onScreen && (x < 0 || y < 0 || x >= kWidth || y >= height_)) continue;
                if (keep) keepPixel(x, y);
                pixels_[static_cast<size_t>(y * kWidth + x)] = c;
            }
        }
    }
    int ex, ey;
    if (lineStart) {
        edge(s, ex, ey);
        line(x0, y0, ex, ey, colour);
    }
    if (lineEnd) {
        edge(e, ex, ey);
        line(x0, y0, ex, ey, colour);
    }
    lastX_ = x0;
    lastY_ = y0;
}

void Graphics::paint(int x, int y, int fill, int border) {
    lastX_ = x;
    lastY_ = y;
    if (recording_) {
        record({false, x, y, fill, border});
        return;
    }
    touch();
    if (x < 0 || y < 0 || x >= kWidth || y >= height_) return;
    // The fill follows pixels anywhere: every waiting cell is drawn first.
    settleText();
    uint8_t f = static_cast<uint8_t>(ink(fill));
    uint8_t b = static_cast<uint8_t>(border < 0 ? f : ink(border));
    auto idx = [](int px, int py) { return static_cast<size_t>(py * kWidth + px); };
    if (pixels_[idx(x, y)] == b) return;
    // Pixels already in the fill colour are inside too, so done ones are remembered (in a
    // buffer kept between calls: the map fills hundreds of small symbols).
    auto& done = paintDone_;
    if (done.size() != pixels_.size()) done.assign(pixels_.size(), 0);
    struct Span {
        int y, left, right;
    };
    std::vector<Span> spans;
    auto open = [&](int px, int py) { return pixels_[idx(px, py)] != b && !done[idx(px, py)]; };
    std::vector<std::pair<int, int>> stack{{x, y}};
    while (!stack.empty()) {
        auto [sx, sy] = stack.back();
        stack.pop_back();
        if (!open(sx, sy)) continue;
        int left = sx, right = sx;
        while (left > 0 && open(left - 1, sy)) --left;
        while (right < kWidth - 1 && open(right + 1, sy)) ++right;
        for (int i = left; i <= right; ++i) {
            pixels_[idx(i, sy)] = f;
            done[idx(i, sy)] = 1;
        }
        spans.push_back({sy, left, right});
        for (int ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= height_) continue;
            bool run = false;
            for (int i = left; i <= right; ++i) {
                bool o = open(i, ny);
                if (o && !run) stack.push_back({i, ny});
                run = o;
            }
        }
    }
    for (const Span& sp : spans) std::memset(&done[idx(sp.left, sp.y)], 0, sp.right - sp.left + 1);
}

bool Graphics::paintWithin(int x, int y, int fill, int border, int bx0, int by0, int bx1, int by1) {
    lastX_ = x;
    lastY_ = y;
    if (recording_) {
        record({true, x, y, fill, border, bx0, by0, bx1, by1});
        return true;
    }
    if (x < bx0 || x > bx1 || y < by0 || y > by1) return false;
    if (x < 0 || y < 0 || x >= kWidth || y >= height_) return false;
    settleText(bx0, by0, bx1, by1);
    if (pixels_[static_cast<size_t>(y * kWidth + x)] == border) return true;  // nothing to fill
    // A border colour the screen cannot show (two-colour mode) closes nothing.
    if (border != ink(border)) return false;
    const auto f = static_cast<uint8_t>(ink(fill)), b = static_cast<uint8_t>(border);
    // The region may use the inside of the box and of the screen, never their edges.
    const int ix0 = std::max(bx0 + 1, 1), iy0 = std::max(by0 + 1, 1);
    const int ix1 = std::min(bx1 - 1, kWidth - 2), iy1 = std::min(by1 - 1, height_ - 2);
    if (x < ix0 || x > ix1 || y < iy0 || y > iy1) return false;
    // Pixels taken into the region are marked in place (bit 7; colours use the low four),
    // so no scratch needs clearing: a closed region gets the fill, an open one its colours
    // back.
    constexpr uint8_t kTaken = 0x80;
    uint8_t* px = pixels_.data();
    auto open = [&](const uint8_t* row, int i) { return row[i] < kTaken && row[i] != b; };
    auto& spans = withinSpans_;
    auto& stack = withinStack_;
    spans.clear();
    stack.clear();
    stack.push_back({y, x, 0});
    bool closed = true;
    while (closed && !stack.empty()) {
        Span sd = stack.back();
        stack.pop_back();
        const int sy = sd.y;
        uint8_t* row = px + sy * kWidth;
        if (!open(row, sd.left)) continue;
        int left = sd.left, right = sd.left;
        while (left > ix0 && open(row, left - 1)) --left;
        while (right < ix1 && open(row, right + 1)) ++right;
        for (int i = left; i <= right; ++i) row[i] |= kTaken;
        spans.push_back({sy, left, right});
        // One more step would leave the inside: the region is not closed.
        if ((left == ix0 && row[left - 1] != b) || (right == ix1 && row[right + 1] != b)) {
            closed = false;
            break;
        }
        for (int ny : {sy - 1, sy + 1}) {
            const uint8_t* next = px + ny * kWidth;
            const bool outside = ny < iy0 || ny > iy1;
            bool run = false;
            for (int i = left; i <= right; ++i) {
                const uint8_t v = next[i];
                if (outside && v != b && v < kTaken) {
                    closed = false;
                    break;
                }
                bool o = v < kTaken && v != b;
                if (o && !run) stack.push_back({ny, i, 0});
                run = o;
            }
            if (!closed) break;
        }
    }
    if (!closed) {
        for (const Span& sp : spans)
            for (int i = sp.left; i <= sp.right; ++i) px[sp.y * kWidth + i] &= ~kTaken;
        return false;
    }
    touch();
    for (const Span& sp : spans)
        std::memset(px + sp.y * kWidth + sp.left, f, sp.right - sp.left + 1);
    return true;
}

}  // namespace zolt::platform
