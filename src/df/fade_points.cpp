#include "df/fade_points.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "forms/text.h"
#include "lists/table_ops.h"
#include "map/map_draw.h"
#include "map/plot.h"
#include "map/projection.h"
#include "objects/position_entry.h"
#include "station/prompt.h"
#include "station/station.h"
#include "tnc/positions.h"

namespace zolt {

namespace {

constexpr int kPasses = 26;
constexpr int kBisectorHalfLength = 200;  // pixels each way from the midpoint
constexpr uint16_t kBisectorDashes = 0x0FF0;

bool isFadePoint(const std::string& line) {
    return left(line, 1) == "(" && mid(line, 5, 1) == ")";
}

// The end of the own call sign without its SSID: the three characters before the first
// blank at or after column 4, or before a "-" in column 5, 6 or 7.
std::string callTag(const std::string& own) {
    int k = find(own, ' ', 4);
    int j = find(own, '-', 4);
    if (j > 4 && j < 8) k = j;
    if (k < 4) k = static_cast<int>(own.size()) + 1;
    return padTo(mid(own, k - 3, 3), 3);
}

}  // namespace

void markFadePoint(Station& s) {
    auto& df = s.df;
    std::string a = trim(askLine(s, "New pass configuration (Y/N)?  (N)"));
    closePromptRow(s);
    if (!a.empty() && (a[0] == 'Y' || a[0] == 'y')) {
        ++df.fadePass;
        df.fadePoint = 0;
    }
    if (df.fadePass > kPasses) df.fadePass = 1;
    if (++df.fadePoint > 9) df.fadePoint = 0;
    std::string name = "(" + callTag(s.tab.PositList.line(0)) + ")" +
                       static_cast<char>('A' + df.fadePass) +
                       static_cast<char>('0' + df.fadePoint) + "   ";
    s.tnc.pendingPositLine =
        padTo(name + padTo(s.op.rxStamp, 7) + "+" + padTo(colsFrom(s.op.ownStamp, 2), 7) +
                  cursorPositionText(s) + "o" + "Fade point",
              kPositLen);
}

void addFadePoint(Station& s) {
    markFadePoint(s);
    addPosit(s, left(s.tnc.pendingPositLine, 10));
    storePosition(s);
}

void plotFadePoints(Station& s) {
    using mapdraw::clippedLine;
    using mapdraw::px;
    auto& g = s.gfx();
    const auto& list = s.tab.PositList;
    const int count = positCountOf(s);
    // At a pole the bisector has no east-west extent worth drawing; it must stay finite.
    const double cosLat = std::max(s.map.cosLat, 1e-6);
    auto screenPoint = [&](int i, double& x, double& y) {
        PositFields f = decodePosit(list[i]);
        x = lonToX(s, f.lon);
        y = latToY(s, f.lat);
    };
    // Every fade point gets its circle, the last one of the list too.
    for (int i = 1; i <= count; ++i) {
        if (!isFadePoint(list[i])) continue;
        double x1, y1;
        screenPoint(i, x1, y1);
        g.circle(px(x1), px(y1), 8, 15);
        for (int j = i + 1; j <= count; ++j) {
            if (left(list[j], 6) != left(list[i], 6)) continue;
            double x2, y2;
            screenPoint(j, x2, y2);
            clippedLine(s, x1, y1, x2, y2, 9);
            double dx = x2 - x1, dy = y2 - y1;
            if (dx == 0) dx = 0.001;
            double mx = x1 + dx / 2, my = y1 + dy / 2;
            g.circle(px(mx), px(my), 4, 10);
            double a = std::atan(dy / (dx * cosLat)) - 1.5707;
            double ex = kBisectorHalfLength * std::cos(a) / cosLat;
            double ey = kBisectorHalfLength * std::sin(a);
            clippedLine(s, mx, my, mx + ex, my + ey, 15, kBisectorDashes);
            clippedLine(s, mx, my, mx - ex, my - ey, 15, kBisectorDashes);
        }
    }
}

}  // namespace zolt
