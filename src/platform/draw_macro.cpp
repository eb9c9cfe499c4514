// The turtle-graphics macro language of draw().
#include <cctype>
#include <cmath>
#include <numbers>

#include "platform/graphics.h"

namespace zolt::platform {

namespace {

// A cursor over the macro text: i_ only moves forward, and letters come out in upper case so that
// commands match in either case.
class MacroReader {
  public:
    // The text is viewed, not copied, so it must outlive the reader.
    explicit MacroReader(std::string_view text) : t_(text) {}

    bool done() const { return i_ >= t_.size(); }
    // The index is not checked here, so done() must have returned false just before.
    char next() { return upper(t_[i_++]); }
    // `c` has to be upper case to match a letter. Blanks before it are consumed even when the
    // answer is false.
    bool take(char c) {
        skipBlanks();
        if (i_ < t_.size() && upper(t_[i_]) == c) {
            ++i_;
            return true;
        }
        return false;
    }
    // A number with an optional sign; `fallback` when no digits follow. `signed_` tells
    // whether a sign was written (M uses it to tell relative from absolute).
    double number(double fallback, bool* signed_ = nullptr) {
        skipBlanks();
        double sign = 1;
        bool hadSign = false;
        if (i_ < t_.size() && (t_[i_] == '+' || t_[i_] == '-')) {
            hadSign = true;
            if (t_[i_] == '-') sign = -1;
            ++i_;
            // Blanks may stand between sign and digits, but one after a digit ends the number.
            skipBlanks();
        }
        if (signed_) *signed_ = hadSign;
        double v = 0;
        bool digits = false, point = false;
        double scale = 1;
        while (i_ < t_.size()) {
            char c = t_[i_];
            if (c >= '0' && c <= '9') {
                digits = true;
                if (point) {
                    // Each digit after the point weighs a tenth of the one before: "-1.5" gives v
                    // = 1, then 1 + 5 * 0.1, and returns -1.5.
                    scale /= 10;
                    v += (c - '0') * scale;
                } else if (v < 1e12) {
                    // Past 1e12 further whole digits are consumed but no longer counted, so a long
                    // run of them cannot grow v without bound.
                    v = v * 10 + (c - '0');
                }
            } else if (c == '.' && !point) {
                point = true;
            } else {
                break;
            }
            ++i_;
        }
        // The sign applies to the fallback too: "U-" reads as -1 and moves one unit down.
        return digits ? sign * v : sign * fallback;
    }

  private:
    static char upper(char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    void skipBlanks() {
        while (i_ < t_.size() && t_[i_] == ' ') ++i_;
    }
    std::string_view t_;
    size_t i_ = 0;
};

// Halves round up on both sides of zero: 2.5 gives 3 and -2.5 gives -2. The limits keep the value
// within what an int can hold.
int roundPixel(double v) {
    if (v > 1e9) v = 1e9;
    if (v < -1e9) v = -1e9;
    return static_cast<int>(std::floor(v + 0.5));
}

}  // namespace

void Graphics::draw(std::string_view macro, int colour) {
    setDrawColour(colour);
    draw(macro);
}

// The pen is held as doubles and rounded only for drawing, so fractional moves add up without
// drift. Scale, angle and colour are members and carry over into the next call.
void Graphics::draw(std::string_view macro) {
    MacroReader r(macro);
    bool blank = false, back = false;  // the B and N prefixes, for the next move only
    double x = lastX_, y = lastY_;
    auto moveTo = [&](double tx, double ty) {
        if (!blank) line(roundPixel(x), roundPixel(y), roundPixel(tx), roundPixel(ty), drawColour_);
        // With N the line is drawn but the pen stays where it was.
        if (!back) x = tx, y = ty;
        blank = back = false;
    };
    // A move relative to the pen, in units of S/4 pixels, turned counter-clockwise by the
    // angle as seen on the screen (y grows downward).
    // The turn is worked out again only when the angle or the scale changed.
    double turnedAngle = std::nan(""), turnedScale = 0, k = 1, c = 1, s = 0;
    auto moveBy = [&](double dx, double dy) {
        // turnedAngle starts as NaN, which equals nothing, so the first move always computes the
        // factors.
        if (drawAngle_ != turnedAngle || drawScale_ != turnedScale) {
            turnedAngle = drawAngle_;
            turnedScale = drawScale_;
            double a = drawAngle_ * std::numbers::pi / 180;
            k = drawScale_ / 4;
            c = std::cos(a);
            s = std::sin(a);
        }
        // After A1 (90 degrees, c = 0, s = 1) at scale 4, U4 comes in as (0, -4) and leaves as
        // (-4, 0): up has become left.
        double rx = (dx * c + dy * s) * k, ry = (-dx * s + dy * c) * k;
        // Exact quarter turns stay on whole pixels.
        rx = std::round(rx * 1e9) / 1e9;
        ry = std::round(ry * 1e9) / 1e9;
        moveTo(x + rx, y + ry);
    };
    while (!r.done()) {
        char c = r.next();
        switch (c) {
            case 'B':
                // The prefix waits through commands that do not move: in "BC4U5" the U is still
                // blank.
                blank = true;
                break;
            case 'N':
                back = true;
                break;
            case 'U': {
                double n = r.number(1);
                moveBy(0, -n);
                break;
            }
            case 'D': {
                double n = r.number(1);
                moveBy(0, n);
                break;
            }
            case 'L': {
                double n = r.number(1);
                moveBy(-n, 0);
                break;
            }
            case 'R': {
                double n = r.number(1);
                moveBy(n, 0);
                break;
            }
            case 'E': {
                double n = r.number(1);
                // Diagonals go n units along both axes, so the line is longer than n.
                moveBy(n, -n);
                break;
            }
            case 'F': {
                double n = r.number(1);
                moveBy(n, n);
                break;
            }
            case 'G': {
                double n = r.number(1);
                moveBy(-n, n);
                break;
            }
            case 'H': {
                double n = r.number(1);
                moveBy(-n, -n);
                break;
            }
            case 'M': {
                bool relative = false;
                // The sign of the first number alone decides: "M+10,5" is relative, hence scaled
                // and turned, while "M10,-5" goes to the point (10, -5).
                double mx = r.number(0, &relative);
                double my = r.take(',') ? r.number(0) : 0;
                if (relative)
                    moveBy(mx, my);
                else
                    moveTo(mx, my);
                break;
            }
            case 'C':
                // Only the low four bits count, so C17 selects 1; a bare C keeps the colour.
                drawColour_ = static_cast<int>(r.number(drawColour_)) & 15;
                break;
            case 'S': {
                double s = r.number(4);
                // S8 doubles each move; a value outside the range goes back to 4, one pixel a
                // unit.
                drawScale_ = s > 0 && s <= 255 ? s : 4;
                break;
            }
            case 'A':
                // The quarter turns wrap: A5 is the same as A1.
                drawAngle_ = 90.0 * (static_cast<int>(r.number(0)) & 3);
                break;
            case 'T':
                if (r.take('A')) drawAngle_ = std::fmod(r.number(0), 360.0);
                break;
            case 'P': {
                int fill = static_cast<int>(r.number(drawColour_));
                // Without a second number the border is the fill colour itself.
                int border = r.take(',') ? static_cast<int>(r.number(fill)) : fill;
                paint(roundPixel(x), roundPixel(y), fill, border);
                break;
            }
            default:
                // Blanks, ';' and anything this language does not know are passed over.
                break;
        }
    }
    lastX_ = x;
    lastY_ = y;
    touch();
}

}  // namespace zolt::platform
