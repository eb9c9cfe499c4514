/*
 * Measures how far the water lines of a map file and the full-resolution shore lie apart, in both
 * directions. The map's records and the reference lines are first brought into one pixel frame,
 * the reference clipped to the map's area. One side's segments then go into a grid index, and
 * points of the other side ask it for their nearest distance; the worst answer is kept. The second
 * pass swaps the roles, so that a shore the map lacks shows up as well as a line it draws wrongly.
 */
#include "mapgen/shore_check.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace mapgen {

namespace {

// Lines in screen pixels of the view range about the map's centre (x east, y south).
class PixelFrame {
  public:
    // The cosine narrows x as meridians converge. Its floor of 0.15, reached near latitude 81.4,
    // keeps x from shrinking to nothing close to a pole.
    PixelFrame(const MapSpec& spec)
        : lonE0_(-spec.lonW),
          lat0_(spec.lat),
          perDeg_(1 / pixelDegrees(spec.viewRange)),
          cos_(std::max(std::cos(spec.lat * M_PI / 180), 0.15)) {}
    Pt fromDegrees(Pt p) const {
        // Wrapping the difference keeps places across the date line together: with the centre at
        // 179 and a point at -179, dx is -358 and becomes 2.
        double dx = p.x - lonE0_;
        while (dx > 180) dx -= 360;
        while (dx < -180) dx += 360;
        return {dx * perDeg_ * kPixelAspect * cos_, -(p.y - lat0_) * perDeg_};
    }
    // A point of a map file, about the origin its header gives.
    Pt fromMap(const Record& r, const MapFile& m) const {
        return fromDegrees({-m.originLonW + r.x / m.scale, m.originLat - r.y / m.scale});
    }
    // The area is relative to the centre, so no origin is subtracted. Because y turns over, the
    // area's ymax gives the smaller pixel y.
    Rect fromArea(const Rect& a) const {
        const Pt lo = {a.xmin * perDeg_ * kPixelAspect * cos_, -a.ymax * perDeg_};
        const Pt hi = {a.xmax * perDeg_ * kPixelAspect * cos_, -a.ymin * perDeg_};
        return {lo.x, hi.x, lo.y, hi.y};
    }

  private:
    double lonE0_, lat0_, perDeg_, cos_;
};

double segmentDistance(Pt p, Pt a, Pt b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // A segment of no length would divide by zero; t = 0 makes it the distance to the point a.
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Segments bucketed on a grid, for nearest-distance questions within a few cells.
class SegmentIndex {
  public:
    explicit SegmentIndex(const std::vector<Polyline>& lines, double cell = 8) : cell_(cell) {
        for (const auto& l : lines)
            for (size_t i = 0; i + 1 < l.size(); ++i) {
                const size_t id = segs_.size();
                segs_.push_back({l[i], l[i + 1]});
                const long ax = key(l[i].x), bx = key(l[i + 1].x);
                const long ay = key(l[i].y), by = key(l[i + 1].y);
                const long x0 = std::min(ax, bx), x1 = std::max(ax, bx);
                const long y0 = std::min(ay, by), y1 = std::max(ay, by);
                // A segment is filed under the whole cell box round it, which may include cells it
                // does not touch. From (1,1) to (20,10) with cells of 8 that is columns 0 to 2 and
                // rows 0 to 1, six cells.
                for (long x = x0; x <= x1; ++x)
                    for (long y = y0; y <= y1; ++y) cells_[{x, y}].push_back(id);
            }
    }
    // The distance to the nearest segment, or `limit` when none is nearer.
    double nearest(Pt p, double limit) const {
        double best = limit;
        // Enough cells to reach `limit` from anywhere in p's own cell: 50 pixels with cells of 8
        // give r = 7, a block of 15 by 15.
        const long r = static_cast<long>(std::ceil(limit / cell_));
        const long cx = key(p.x), cy = key(p.y);
        for (long x = cx - r; x <= cx + r; ++x)
            for (long y = cy - r; y <= cy + r; ++y) {
                auto it = cells_.find({x, y});
                if (it == cells_.end()) continue;
                for (size_t id : it->second)
                    best = std::min(best, segmentDistance(p, segs_[id].first, segs_[id].second));
            }
        return best;
    }

  private:
    // Rounds down, not toward zero, so -3 falls in cell -1 and does not share cell 0 with 3.
    long key(double v) const { return static_cast<long>(std::floor(v / cell_)); }
    double cell_;
    std::vector<std::pair<Pt, Pt>> segs_;
    std::map<std::pair<long, long>, std::vector<size_t>> cells_;
};

std::vector<Polyline> inPixels(const PixelFrame& f, const std::vector<Polyline>& lines,
                               const Rect& clip) {
    std::vector<Polyline> out;
    for (const auto& l : lines) {
        Polyline p;
        for (const auto& q : l) p.push_back(f.fromDegrees(q));
        for (auto& part : clipPolyline(p, clip)) out.push_back(std::move(part));
    }
    return out;
}

constexpr double kFar = 50;  // pixels: farther is simply "far" for the report

}  // namespace

ShoreComparison compareShore(const MapFile& map, const MapSpec& spec,
                             const std::vector<Polyline>& reference,
                             const std::vector<Polyline>& shores) {
    ShoreComparison c;
    const PixelFrame f(spec);
    const Rect area = f.fromArea(mapArea(spec));
    // Clipping cuts lines at the edge, so a point there may have its counterpart just outside and
    // would seem far off.
    const Rect inner{area.xmin + 1, area.xmax - 1, area.ymin + 1, area.ymax - 1};

    std::vector<Polyline> water;
    Polyline cur;
    bool isWater = false;
    for (const auto& r : map.records) {
        // A record with x 0 starts a new line and carries its colour in y, so the line before it
        // is complete here. The last line has no such successor and is stored after the loop.
        if (r.x == 0) {
            if (cur.size() >= 2) water.push_back(cur);
            cur.clear();
            isWater = r.y == colour::kWater;
            continue;
        }
        if (isWater) cur.push_back(f.fromMap(r, map));
    }
    if (cur.size() >= 2) water.push_back(cur);

    // Includes the rivers, so that a water line following a river is measured against that river.
    const SegmentIndex ref(inPixels(f, reference, area));
    for (const auto& l : water)
        for (const auto& p : l) {
            if (!inner.contains(p)) continue;
            ++c.mapPoints;
            c.mapOff = std::max(c.mapOff, ref.nearest(p, kFar));
        }

    const SegmentIndex drawn(water);
    for (const auto& l : inPixels(f, shores, area)) {
        // The diagonal of the line's bounding box decides: 1 by 1 pixel is 1.41 and skipped, 2 by
        // 0 is kept.
        double x0 = 1e18, x1 = -1e18, y0 = 1e18, y1 = -1e18;
        for (const auto& p : l) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        if (std::hypot(x1 - x0, y1 - y0) < 1.5) continue;  // the map drops what a pixel hides
        // A line of three points gives five samples. The midpoints catch a map line that bows away
        // between two reference points it meets.
        for (size_t i = 0; i < l.size(); ++i) {
            // Every point of the reference, and one between each two.
            for (int half = 0; half < (i + 1 < l.size() ? 2 : 1); ++half) {
                const Pt p =
                    half == 0 ? l[i] : Pt{(l[i].x + l[i + 1].x) / 2, (l[i].y + l[i + 1].y) / 2};
                if (!inner.contains(p)) continue;
                ++c.referencePoints;
                c.referenceOff = std::max(c.referenceOff, drawn.nearest(p, kFar));
            }
        }
    }
    return c;
}

}  // namespace mapgen
