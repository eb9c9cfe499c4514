/*
 * Draws a station symbol, chosen by a one-character code, with lines, circles, fills and relative
 * pen macros. drawSymbol is the entry: it turns the position into pixels and either has the
 * picture recorded and stamped or draws it directly, and both ways run through drawSymbolOn. That
 * splits the codes into lettered and numbered badges, the area shape, and the pictures of
 * drawFamily followed by drawScaleMarker. The pen position in the Graphics object is shared state:
 * a macro starts where the previous primitive ended, so the order of calls within a picture is
 * part of its shape.
 */
#include "symbols/symbols.h"

#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "station/station.h"

namespace zolt {

namespace {

// Digits sit at their own value and letters at code - 54, so 'A' (65) is entry 11 and 'J' (74)
// entry 20. Each macro sets colour 0 itself, which makes the glyph stand out black on the coloured
// badge.
const std::array<std::string, 21> kGlyphs = {
    "c0bm-4,-3er5fd5gl5hu5",         // 0
    "c0u4ged7rl2",                   // 1
    "c0bm-4,-3er5fdgm-6,2ddr7",      // 2
    "c0bm-4,-3er5fdgl2r2fddgl5h",    // 3
    "c0bm+1,-4g6r8bm-2,-3d5lr2",     // 4
    "c0bm+3,-4l7d3r6fddgl5h",        // 5
    "c0bm+3,-3hl5gd5fr5eu2hl5",      // 6
    "c0bm-3,-3ur7g5d2",              // 7
    "c0bul3huer5fdgl5gddfr5euuh",    // 8
    "c0bm-4,2fr5eu5hl5gdfr6",        // 9
    "",                              // no glyph
    "c0bm-4,+4u5e3f3d5bm-5,-3c0r5",  // A
    "c0bm-4,+4u8r5fddgl4r4fddgl5",   // B
    "c0bm+2,-3hl4gd6fr4e",           // C
    "c0bm-4,+4u8r5fd6gl5",           // D
    "c0bm+2,-3ul6d8r6ubm-2,-3l3",    // E
    "c0bm+2,-3ul6d8u3r5",            // F
    "c0bm+2,-3hl4gd6fr4euul",        // G
    "c0bm+2,-4d8u3l6u5d8",           // H
    "c0bm-1,0u4rl2rd8rl2r",          // I
    "c0bm+2,-4lr2ld8l5hu",           // J
};

// The primitives as the pictures were designed for: each one leaves the pen where the
// following relative macro expects it (a line at its end point, a circle at its centre,
// a fill at its start point).
struct Pen {
    platform::Graphics& g;
    // Not fixed for the life of the pen: drawArea replaces it with the colour taken from its
    // value.
    int colour;
    double aspectY;
    int x, y;  // the symbol centre

    void at(int px, int py) { g.moveTo(px, py); }
    void dot(int px, int py, int c) {
        g.pset(px, py, c);
        at(px, py);
    }
    void line(int x1, int y1, int x2, int y2, int c) {
        g.line(x1, y1, x2, y2, c);
        at(x2, y2);
    }
    void line(int x1, int y1, int x2, int y2) { line(x1, y1, x2, y2, colour); }
    void box(int x1, int y1, int x2, int y2, int c) {
        g.box(x1, y1, x2, y2, c);
        at(x2, y2);
    }
    void fill(int x1, int y1, int x2, int y2, int c) {
        g.fillBox(x1, y1, x2, y2, c);
        at(x2, y2);
    }
    void fill(int x1, int y1, int x2, int y2) { fill(x1, y1, x2, y2, colour); }
    void circle(int cx, int cy, double r, int c, std::optional<double> a0 = {},
                std::optional<double> a1 = {}, std::optional<double> aspect = {}) {
        g.circle(cx, cy, r, c, a0, a1, aspect);
        at(cx, cy);
    }
    void circle(int cx, int cy, double r) { circle(cx, cy, r, colour); }
    void arc(int cx, int cy, double r, double a0, double a1, int c) {
        circle(cx, cy, r, c, a0, a1);
    }
    void arc(int cx, int cy, double r, double a0, double a1) { arc(cx, cy, r, a0, a1, colour); }
    // Fills only a region closed by `border` within a small box about the symbol: a picture
    // whose outline has a gap (or is cut by the screen edge or by another station's drawing)
    // would otherwise flood the whole map.
    void paint(int px, int py, int c, int border) {
        // Measured from the symbol's centre, not from the start point of the fill, so the box is
        // 97 pixels on a side wherever the fill begins.
        constexpr int kR = 48;
        g.paintWithin(px, py, c, border, x - kR, y - kR, x + kR, y + kR);
        at(px, py);
    }
    // Fill and border are the same colour here, so the outline must already be drawn in the
    // symbol's colour.
    void paint(int px, int py) { paint(px, py, colour, colour); }
    // A macro in the symbol's colour; one that sets its own colour overrides it.
    void draw(const std::string& macro) { g.draw(macro, colour); }
    // For a macro that has to start at a given point instead of where the last primitive left the
    // pen.
    void drawFrom(int px, int py, const std::string& macro) {
        at(px, py);
        draw(macro);
    }
    // Ends with the pen at (x + 5, y + 4), the second wheel's centre; the macro of code 'b' starts
    // from there.
    void wheels() {
        circle(x - 5, y + 4, 3);
        circle(x + 5, y + 4, 3);
    }
    void xCross() {
        line(x - 5, y - 5, x + 5, y + 5);
        line(x - 5, y + 5, x + 5, y - 5);
    }
    // Ends with the pen at (x + 41, y).
    void cloud() {
        arc(x + 3, y - 3, 14, 0, 3.1);
        arc(x + 26, y, 16, 0, 2.5);
        arc(x - 21, y, 13, 0, 3.3);
        arc(x + 8, y - 16, 18, 0, 2.7);
        arc(x - 12, y - 12, 10, 0.4, 3.4);
        line(x - 35, y + 2, x + 17, y + 2);
        line(x - 12, y, x + 41, y);
    }
    void rain() {
        for (int n : {-30, -16, -2, 12, 26, 40}) line(x + n, y + 8, x + n + 5, y + 15);
    }
    // A six-armed flake.
    void snowflake(int cx) {
        line(cx - 4, y, cx + 4, y);
        line(cx - 2, y - 3, cx + 2, y + 3);
        line(cx - 2, y + 3, cx + 2, y - 3);
    }
    // Without `full`, the lower arc and five rays are drawn, leaving the upper part free for the
    // cloud of code 'p'; `full` adds the whole circle and three rays above. The colour is fixed,
    // whatever the symbol's own.
    void sun(bool full) {
        constexpr int kYellow = 14;
        arc(x, y, 20, 3.1, 0, kYellow);
        line(x - 38, y, x - 30, y, kYellow);
        line(x + 30, y, x + 38, y, kYellow);
        line(x - 25, y + 20, x - 20, y + 15, kYellow);
        line(x + 25, y + 20, x + 20, y + 15, kYellow);
        line(x, y + 27, x, y + 20, kYellow);
        if (!full) return;
        circle(x, y, 20, kYellow);
        line(x - 25, y - 20, x - 20, y - 15, kYellow);
        line(x + 25, y - 20, x + 20, y - 15, kYellow);
        line(x, y - 27, x, y - 20, kYellow);
    }
    void bigDot() {
        circle(x, y, 4);
        // Starts one pixel above the centre: drawSymbolOn has already set the centre pixel in this
        // colour, and a fill that starts on its border colour goes nowhere. Other pictures start
        // at y - 1 for the same reason.
        paint(x, y - 1);
    }
};

void drawArea(Pen& p, int value, int x2, int y2) {
    const int x = p.x, y = p.y;
    // The last digit is the shape and the rest the colour, so 48 is a filled triangle in colour 4.
    // Adding 5 to the shape fills it: 0 and 5 are circles, 3 and 8 triangles, 4 and 9 boxes.
    // Shapes 1 and 6 both give a plain line, while 2 and 7 draw nothing.
    int t = value % 10;
    int c = value / 10;
    p.colour = c;
    switch (t) {
        case 0:
        case 5:
            // The radius is the horizontal distance alone; y2 has no part in it.
            p.circle(x, y, std::abs(x2 - x), c);
            if (t == 5) p.paint(x, y, c, c);
            break;
        case 1:
        case 6:
            p.line(x2, y2, x, y, c);
            break;
        case 3:
        case 8:
            // The second corner is the apex, and the base runs from the point to its mirror image
            // about x2: with x = 100 and x2 = 90 it ends at 80.
            p.line(x2, y2, x, y, c);
            p.line(x2, y2, 2 * x2 - x, y, c);
            p.line(2 * x2 - x, y, x, y, c);
            // Straight below the apex and halfway down to the base, which lies inside the
            // triangle: y = 100 and y2 = 80 give 90.
            if (t == 8) p.paint(x2, y - (y - y2) / 2, c, c);
            break;
        case 4:
            p.box(x2, y2, x, y, c);
            break;
        case 9:
            p.fill(x2, y2, x, y, c);
            break;
        default:
            break;
    }
}

// Expects the pen at the centre, where the dot in drawSymbolOn leaves it; macros that come first
// in their case rely on this. `turn` and `course` matter to the aircraft alone, `range` to code
// 'i'. A code without a case adds nothing to the dot.
void drawFamily(Pen& p, char code, const std::string& turn, double course, double range) {
    const int x = p.x, y = p.y;
    switch (code) {
        case '=':
        case '>':
        case 'v':
        case 'f':
        case 'j':
        case 'a':
        case 'k':
        case 'P':
            p.wheels();
            // The shared body leaves the pen at its lower right corner, (x + 9, y + 2). The
            // outlines below start there, so moving this corner shifts them all; the first move
            // for '>' ends at (x - 6, y - 2).
            p.fill(x - 9, y - 1, x + 9, y + 2);
            if (code == '>' || code == 'P') p.draw("m-15,-4e2r4d3u3r4f3");
            if (code == 'P') p.fill(x - 7, y, x + 7, y + 1, 9);
            if (code == 'v' || code == 'a') p.draw("m-18,-3u4rd4u4r5d3ru3r5d3ru3r2f3");
            // Continues from the end of the outline above, which 'a' shares with 'v'; the two
            // lines must stay in this order.
            if (code == 'a') p.draw("bm-7,1c12l9dr4u5rd8lu3r5");
            if (code == '=') p.draw("m-18,-4u3l2r8d3r8u3r2d3");
            if (code == 'j') p.draw("m-18,-4u4r7f5");
            if (code == 'k' || code == 'f') {
                p.draw("m+2,0u6r3f3d3l5");
                p.circle(x + 15, y + 4, 3);
            }
            if (code == 'f') p.fill(x - 14, y - 1, x + 4, y - 2, 12);
            break;
        case 'b':
            p.wheels();
            p.draw("u6l2r2d2l9h1r2fg3r5e3");
            break;
        case 'U':
        case 'R':
            p.circle(x - 10, y + 4, 3);
            p.circle(x + 10, y + 4, 3);
            p.fill(x - 16, y - 1, x + 15, y + 3);
            p.draw("l31u8r5d3u3r5d3u3r5d3u3r5d3u3r5d3u3r3f3");
            if (code == 'R') {
                p.fill(x - 6, y - 5, x + 8, y - 2);
                // Cut out in colour 0 after the block around it has been filled.
                p.fill(x, y - 4, x + 3, y + 2, 0);
            }
            break;
        case '[':
        case ']':
            p.box(x - 6, y - 6, x + 6, y + 6, p.colour);
            if (code == '[') p.paint(x, y - 1);
            if (code == ']') p.xCross();
            break;
        case '&':
        case '}':
        case 'x':
            p.line(x, y - 6, x + 8, y);
            p.line(x + 8, y, x, y + 6);
            p.line(x, y + 6, x - 8, y);
            p.line(x - 8, y, x, y - 6);
            if (code == '&') p.paint(x, y - 1);
            if (code == '}') {
                p.line(x - 7, y, x + 7, y);
                p.line(x, y - 6, x, y + 6);
            }
            break;
        case '.':
            p.xCross();
            break;
        case ';':
            p.draw("l5m+5,-10m+5,10lm-4,-9m-4,+9");
            break;
        case '#':
            p.draw("d3m-6,+3m+3,-6m-4,-3r5m+2,-4m+2,+4r6m-5,+3m+3,+6m-6,-3");
            p.paint(x, y - 1);
            break;
        case '\'': {
            // The turn has to come first in the macro, since it affects the moves that follow it.
            p.draw(turn + "m-10,+2u2m+8,-4m+2,-6m+2,+6m+8,+4ddm-8,-2m-1,6f2l6e2m-2,-6");
            // The fill starts just ahead of the centre along the course, so that it lands
            // inside the fuselage however the picture is turned.
            double c = course * 3.14159265358979 / 180;
            // Course 0 starts the fill at (x, y - 1), course 90 at (x + 1, y). The centre itself
            // is no use, as it already has the border colour.
            p.paint(x + static_cast<int>(std::lround(std::sin(c))),
                    y - static_cast<int>(std::lround(std::cos(c))));
            // The angle outlasts the macro that set it, so without this reset later macros would
            // come out turned as well.
            p.g.draw("TA0");
            break;
        }
        case '-':
            p.draw("be5d5l10u6g3e8f8h3u11d3ng2f2");
            p.paint(x, y - 1);
            break;
        case 'y':
            p.draw("be5d5l10u6g3e8f8h3u12r6l12g2e4bd4e4bd4e4bd4e4");
            p.paint(x, y - 1);
            break;
        case 'h':
            p.draw("l20u8r8u12r2d12r8u6r22d6l22r22d8l9u5l5d5l7");
            break;
        case 'd':
        case 'K':
            p.draw("l2u8l6d8l4u10m+12,-6m+12,6d10l4u8l6d8l2");
            if (code == 'K') p.draw("l20u8r40d8l20");
            break;
        case 'V':
            p.draw("bd3l4d3r8u3l8h5e4f2ng4r6e2f4g2nh4g3");
            break;
        case 'M':
            p.draw("bg6u12f6e6d12lu10g5h5d10");
            break;
        case 'r':
            p.fill(x - 4, y - 2, x + 4, y + 2);
            p.draw("l5m-4,-16m+4,-16rd32m+4,-16l7r7m-3,-16");
            break;
        case '<':
        case 'g':
            p.draw("c12m+8,+16m-16,-32r16m-10,8");
            p.paint(x - 5, y - 15, 12, 12);
            if (code == 'g') {
                // The fill above moved the pen to (x - 5, y - 15), and this second shape is drawn
                // from there. Dropping or moving that fill would displace it.
                p.draw("c12rd7r16m-10,8");
                p.paint(x + 3, y - 5, 12, 12);
            }
            break;
        case 'T':
            p.cloud();
            p.line(x - 12, y, x + 41, y);
            // Starts at (x + 41, y) and sets colour 15 for its outline, which is why the fill
            // below names 15 as its border while filling in the symbol's colour.
            p.draw("c15l40u5g15m+12,-25f7m+14,-25m+10,5m-22,27");
            p.paint(x + 3, y - 5, p.colour, 15);
            p.rain();
            break;
        case 'Y':
        case 's':
            p.draw("l8d3r15e3l10");
            p.paint(x, y + 1);
            // Drawn from (x, y + 1), the start point of the fill before it.
            p.draw(code == 'Y' ? "r3u15m-10,12r14m-3,-8" : "l4u4r8f3h6");
            break;
        case 'X':
            p.circle(x + 6, y - 4, 6);
            p.fill(x, y, x + 12, y + 2);
            p.draw("l12u3m-15,-3g3e6g3h3f6h3m+15,-3u3l16r32");
            break;
        case 'o':
            p.circle(x, y, 8);
            break;
        case 'Q':
            for (int r : {1, 2, 4, 8, 16, 32, 64}) p.circle(x, y, r);
            break;
        case '{':
            // A grid of 16 columns by 7 rows, 5 pixels apart, reaching further right and up than
            // left and down.
            for (int i = -25; i <= 50; i += 5)
                for (int j = -20; j <= 10; j += 5) p.dot(x + i, y + j, p.colour);
            break;
        case '!':
            p.fill(x - 7, y - 5, x - 5, y + 5);
            p.fill(x - 2, y - 5, x + 2, y + 5);
            p.fill(x + 5, y - 5, x + 7, y + 5);
            break;
        case 't': {
            const int r[] = {2, 3, 5, 8, 12, 18};
            const int dx[] = {2, 5, 8, 11, 14, 17};
            const int dy[] = {-2, -4, -8, -13, -20, -28};
            // The three tables are read in step: the circles grow from radius 2 to 18 as they
            // climb to the upper right.
            for (int i = 0; i < 6; ++i) p.circle(x + dx[i], y + dy[i], r[i]);
            break;
        }
        case '%':
            p.circle(x, y - 3, 4);
            p.circle(x - 4, y + 3, 4);
            p.circle(x + 4, y + 3, 4);
            break;
        case '/':
            p.bigDot();
            break;
        case '@':
            p.arc(x - 7, y, 18, 0, 2.1);
            p.arc(x + 5, y - 4, 18, 4.2, 6.2);
            p.arc(x + 5, y + 4, 18, 2.1, 4.2);
            p.bigDot();
            break;
        case '_':
        case 'W':
            p.circle(x, y, 8);
            p.paint(x, y - 1);
            break;
        case '\\':
            p.line(x, y - 5, x + 7, y + 5);
            p.line(x + 7, y + 5, x - 7, y + 5);
            p.line(x - 7, y + 5, x, y - 5);
            p.paint(x, y - 1);
            break;
        case '$':
            p.sun(true);
            break;
        case 'p':
            p.sun(false);
            p.cloud();
            break;
        case '"':
        case 'e':
            p.rain();
            break;
        case '*':
            p.snowflake(x);
            p.snowflake(x + 25);
            p.snowflake(x - 22);
            break;
        case 'O':
            p.circle(x, y - 10, 10);
            p.fill(x - 4, y, x + 4, y + 4);
            p.paint(x, y - 10);
            // Comes after the fill, which stops at the symbol's colour alone and would paint over
            // a line in colour 0.
            p.circle(x, y - 10, 9, 0, std::nullopt, std::nullopt, 2.0);
            break;
        case ')':
            p.arc(x, y, 8, 0, 3.2);
            break;
        case 'u':
            p.arc(x, y, 8, 3.2, 0);
            break;
        case ',':
            p.fill(x - 7, y + 1, x + 7, y + 5);
            p.fill(x + 1, y - 5, x + 7, y + 5);
            break;
        case '+':
            p.fill(x - 3, y - 5, x + 3, y + 5);
            p.fill(x - 7, y - 2, x + 7, y + 2);
            break;
        case 'z':
            p.fill(x - 7, y - 5, x + 7, y - 4);
            p.fill(x - 7, y - 1, x + 7, y + 1);
            p.fill(x - 7, y + 4, x + 7, y + 5);
            break;
        case 'S':
            p.circle(x, y, 12, p.colour, std::nullopt, std::nullopt, 0.3);
            p.circle(x, y, 9, p.colour, std::nullopt, std::nullopt, 0.3);
            p.line(x + 12, y - 6, x - 12, y + 6);
            p.line(x - 12, y - 6, x + 12, y + 6);
            break;
        case 'i':
            // At range 8 or less just the centre dot remains. Both macros are started from the
            // centre explicitly, because each ends elsewhere.
            if (range > 8) {
                p.circle(x, y, 18, p.colour, std::nullopt, std::nullopt, 0.3);
                p.drawFrom(x, y, "r5m+4,-5u12f6m-3,-6m+6,+4m-7,-3m+6,-3m-7,+3e5m-6,+4g9");
                p.drawFrom(x, y, "m+4,-5m-6,1m+6,-3h5m+7,+3d12m-5,+5l2m-5,-9m-5,+9r10");
                p.paint(x - 8, y - 2);
            }
            break;
        case '(':
        case '`':
            p.cloud();
            break;
        case 'w':
            for (int cx : {-20, 0, 20}) p.arc(x + cx, y, 10, 3.1, 0);
            // The second row lies 10 pixels lower and is shifted by 10, half the spacing of 20, so
            // its arcs fall between those of the first.
            for (int cx : {-30, -10, 10, 30}) p.arc(x + cx, y + 10, 10, 3.1, 0);
            break;
        case ':':
            // Built from the bottom up in fixed colours: later fills cover earlier ones, so the
            // order decides what stays visible. Each circle is filled in its own colour before the
            // next is drawn.
            p.fill(x - 16, y - 3, x + 16, y, 12);
            p.fill(x - 2, y - 22, x + 4, y, 6);
            p.circle(x - 9, y - 8, 6, 6);
            p.paint(x - 9, y - 8, 6, 6);
            p.circle(x + 9, y - 6, 5, 6);
            p.paint(x + 9, y - 6, 6, 6);
            p.circle(x, y - 6, 6, 4);
            p.paint(x, y - 6, 4, 4);
            p.arc(x - 20, y - 20, 30, 5.5, 1, 14);
            p.arc(x + 20, y - 20, 26, 2.2, 4, 14);
            p.arc(x - 22, y - 14, 20, 5.5, 1, 14);
            p.arc(x + 7, y - 16, 22, 2.2, 4, 14);
            p.arc(x + 21, y - 14, 15, 2.2, 4, 14);
            p.arc(x - 3, y - 14, 17, 5.5, 1, 14);
            break;
        default:
            break;
    }
}

// Area markers whose size follows the map scale.
void drawScaleMarker(Pen& p, char code, double range) {
    const int x = p.x, y = p.y;
    // Colour 4 regardless of the symbol, except on a ground of colour 15, where the symbol's own
    // is used.
    int c = p.g.background() == 15 ? p.colour : 4;
    // The size in pixels is a constant over the range, so a marker covers the same extent on the
    // map at any zoom. Each of the three thresholds is the range at which s would reach 128, which
    // bounds the size; closer in, no marker is drawn. For 'c' at range 512, s is 64 and the centre
    // lies 38 right and 13 up.
    if (code == 'c' && range > 256) {
        double s = 32768 / range;
        p.circle(static_cast<int>(std::lround(x + 0.6 * s)),
                 static_cast<int>(std::lround(y - 0.2 * s)), s, c);
    } else if (code == 'q' && range > 64) {
        // At range 128, s is 64 and the box runs from x - 128 to x + 64 and from y - 38 to y + 35.
        double s = 8192 / range;
        p.box(static_cast<int>(std::lround(x - 2 * s)), static_cast<int>(std::lround(y - 0.6 * s)),
              static_cast<int>(std::lround(x + s)), static_cast<int>(std::lround(y + 0.55 * s)), c);
    } else if (code == '?' && range > 4) {
        double s = 512 / range;
        p.box(static_cast<int>(std::lround(x - s)), static_cast<int>(std::lround(y - 0.6 * s)),
              static_cast<int>(std::lround(x + s)), static_cast<int>(std::lround(y + 0.55 * s)), c);
    }
}

// A NaN fails the first comparison and so also becomes -1000000; the conversion to int below sees
// just values within a million of zero.
int toPixel(double v) {
    // Far-off stations still clip on the screen, without overflowing an int.
    if (!(v > -1e6)) return -1000000;
    if (v > 1e6) return 1000000;
    // Halves away from zero, as lround, without a library call: v less its whole part is exact.
    const int whole = static_cast<int>(v);
    const double part = v - whole;
    // 2.5 has whole 2 and part 0.5 and gives 3; -2.5 gives -3, and 2.4 stays 2.
    return whole + (part >= 0.5) - (part <= -0.5);
}

}  // namespace

// Takes an index into the table, not a character code. An index outside it yields an empty macro,
// held in a static so that the returned reference stays valid.
const std::string& glyphMacro(int index) {
    static const std::string none;
    if (index < 0 || index >= static_cast<int>(kGlyphs.size())) return none;
    return kGlyphs[index];
}

namespace {

// Takes the view as plain values instead of reading the station, so that it can draw on whatever
// Graphics it is handed. Badges and areas return early, without a centre dot or scale marker. The
// second corner is used by code 'l' alone.
void drawSymbolOn(platform::Graphics& g, double aspectY, double range, char code, int x, int y,
                  int colour, double course, double turn, int x2, int y2) {
    Pen p{g, colour, aspectY, x, y};
    std::string turnText = "TA" + std::to_string(std::lround(turn));

    if (code >= 'A' && code <= 'J') {
        p.circle(p.x, p.y, 8, colour, std::nullopt, std::nullopt, 0.75 / aspectY);
        p.paint(p.x, p.y - 1);
        const std::string& glyph = kGlyphs[code - 54];
        // Three passes, each one pixel further left, thicken the strokes to three pixels. The pen
        // is set anew each time because the macro leaves it at the end of the last stroke.
        for (int dx : {2, 1, 0}) {
            g.moveTo(p.x + dx, p.y);
            g.draw(glyph);
        }
        return;
    }
    if (code >= '0' && code <= '9') {
        p.fill(p.x - 5, p.y - 5, p.x + 6, p.y + 4);
        p.box(p.x - 7, p.y - 7, p.x + 8, p.y + 6, colour);
        p.paint(p.x, p.y - 1);
        const std::string& glyph = kGlyphs[code - '0'];
        for (int dx : {2, 1, 0}) {
            g.moveTo(p.x + dx, p.y);
            g.draw(glyph);
        }
        return;
    }
    if (code == 'l') {
        // The colour value is shape and colour; its centre dot would stop the fill of the
        // filled circle, so the area goes without one.
        drawArea(p, colour < 0 ? 0 : colour, x2, y2);
        return;
    }
    // Besides marking the exact position, this puts the pen where drawFamily expects it, so it
    // must come first. For a code with no picture, such as a space, the dot is all there is.
    p.dot(p.x, p.y, colour);
    drawFamily(p, code, turnText, turn == 0 ? 0 : course, range);
    drawScaleMarker(p, code, range);
}

}  // namespace

// The second corner matters for code 'l' alone. Courses outside 0 to 360 are not wrapped round:
// 400 draws the picture unturned, just like 0.
void drawSymbol(Station& s, char code, double x, double y, int colour, double course, double x2,
                double y2) {
    auto& g = s.gfx();
    // Negated because the macro language turns counter-clockwise for positive angles, while a
    // course runs clockwise: 90 becomes TA-90.
    double turn = -course;
    if (turn < -360 || turn > 0) turn = 0;
    const double aspectY = s.op.aspectY, range = s.op.viewRange;
    const int px = toPixel(x), py = toPixel(y);
    // One code, colour and view draw the same picture about any point (not so an area,
    // which depends on its second corner, nor the aircraft, the one picture turned by its
    // course): it is recorded once.
    if (code != 'l' && (code != '\'' || turn == 0) && colour >= 0 && colour < 256) {
        // Whatever changes the picture must be in this key, or a stamp recorded for another view
        // would be reused. The background belongs here because drawScaleMarker picks its colour by
        // it, range and aspect because they shape several pictures. The colour has one byte, hence
        // the limit to 0..255 above. A new input to drawSymbolOn needs a place here too.
        char key[3 + 2 * sizeof(double)];
        key[0] = code;
        key[1] = static_cast<char>(colour);
        key[2] = static_cast<char>(g.background());
        std::memcpy(&key[3], &aspectY, sizeof aspectY);
        std::memcpy(&key[3 + sizeof aspectY], &range, sizeof range);
        // The key holds the raw bytes of two doubles, zeros among them, so its length is passed
        // explicitly. The course can stay out of it: the codes that get here either ignore it or
        // are drawn with turn 0, for which drawSymbolOn substitutes course 0.
        g.drawStamped(
            std::string_view(key, sizeof key), px, py, [&](platform::Graphics& on, int ox, int oy) {
                drawSymbolOn(on, aspectY, range, code, ox, oy, colour, course, turn, 0, 0);
            });
        return;
    }
    drawSymbolOn(g, aspectY, range, code, px, py, colour, course, turn, toPixel(x2), toPixel(y2));
}

void drawSymbolChart(Station& s) {
    auto& g = s.gfx();
    g.cls();
    g.printAt(1, 1, "ASCII ORDER OF ");
    g.printAt(2, 1, "ZOLT  SYMBOLS: ");
    for (int code = 32; code <= 126; ++code) {
        // Eleven columns 50 pixels apart, from 30 to 530: code 40 lands on 530 and code 41 starts
        // again at 30. Code 32 already gives 100 before the remainder, so it is not negative.
        double x = ((50 * code - 1500) % 550) + 30;
        // Grows by 3 with each code, so the rows slope down to the right and the next one begins
        // 33 below the last, before the aspect is applied.
        double y = s.op.aspectY * (3 * code - 60);
        // The area sample needs a second corner: a small box up and left of the point.
        drawSymbol(s, static_cast<char>(code), x, y, 14, 0, x - 10, y - 8);
    }
}

}  // namespace zolt
