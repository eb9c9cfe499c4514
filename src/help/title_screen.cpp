// The title screen: the program's name in large letters, its version and the warning.
#include <string>

#include "help/help.h"
#include "station/station.h"

namespace zolt {

namespace {

// The strokes of Z, O, L and T, each letter (0-3) in a cell 60 wide and 84 high (EGA pixels).
struct Stroke {
    int letter, x1, y1, x2, y2;
};
constexpr Stroke kStrokes[] = {
    {0, 0, 0, 60, 0},   {0, 60, 0, 0, 84},   {0, 0, 84, 60, 84},  {1, 12, 0, 48, 0},
    {1, 48, 0, 60, 12}, {1, 60, 12, 60, 72}, {1, 60, 72, 48, 84}, {1, 48, 84, 12, 84},
    {1, 12, 84, 0, 72}, {1, 0, 72, 0, 12},   {1, 0, 12, 12, 0},   {2, 0, 0, 0, 84},
    {2, 0, 84, 60, 84}, {3, 0, 0, 60, 0},    {3, 30, 0, 30, 84},
};

}  // namespace

void showTitleScreen(Station& s) {
    auto& g = s.gfx();
    g.cls();
    s.op.currentScreen = "LOGO";
    s.traffic.trafficShown = false;
    const double ay = s.op.aspectY;
    auto y = [ay](int v) { return static_cast<int>(v * ay); };
    const int top = 30, left = 165;
    for (const Stroke& st : kStrokes) {
        int x0 = left + st.letter * 85;
        // Three pixels wide, so the letters read from across the room.
        for (int d = -1; d <= 1; ++d)
            g.line(x0 + st.x1 + d, y(top + st.y1), x0 + st.x2 + d, y(top + st.y2), 14);
    }
    g.box(left - 25, y(top - 14), left + 3 * 85 + 60 + 25, y(top + 84 + 14), 9);

    int h = g.cellHeight();
    std::string version = " HAM Radio Version " + s.op.versionText + " ";
    g.printAt(11, 11, version);
    g.box(10 * 8 - 2, 10 * h - 1, (10 + static_cast<int>(version.size())) * 8 + 1, 11 * h, 10);
    std::string warning = "*** WARNING!   NOT TO BE USED AS AN AID TO NAVIGATION! ***";
    g.printAt(13, 12, warning);
    g.box(11 * 8 - 2, 12 * h - 1, (11 + static_cast<int>(warning.size())) * 8 + 1, 13 * h, 12);
}

}  // namespace zolt
