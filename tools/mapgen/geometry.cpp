/*
 * Clips, thins and joins polylines held as plain points. Clipping works segment by segment and
 * breaks the line wherever it leaves the rectangle. Simplification marks the points to keep and
 * then copies them in order. Joining looks up exactly equal end points, so callers with slightly
 * differing ends must make them equal first.
 */
#include "mapgen/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

namespace mapgen {

namespace {

// Liang-Barsky: the part of segment a-b inside r as parameters t0 <= t1, or false.
bool clipSegment(Pt a, Pt b, const Rect& r, double& t0, double& t1) {
    // Each edge narrows the range t0..t1. For (0,5) to (10,5) and x from 2 to 6, the left edge
    // raises t0 to 0.2 and the right edge lowers t1 to 0.6.
    t0 = 0;
    t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - r.xmin, r.xmax - a.x, a.y - r.ymin, r.ymax - a.y};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: the segment is either wholly beyond it or not limited by it. A
        // point on the edge counts as inside.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        // Negative p means the segment enters across this edge, positive that it leaves. Entering
        // after leaving means it misses the rectangle.
        if (p[i] < 0) {
            if (t > t1) return false;
            if (t > t0) t0 = t;
        } else {
            if (t < t0) return false;
            if (t < t1) t1 = t;
        }
    }
    return true;
}

Pt lerp(Pt a, Pt b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

double distanceToSegment(Pt p, Pt a, Pt b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // A closed ring has the same first and last point, so the length is zero and the distance is
    // to that point; this lets simplify open up a ring.
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    if (t < 0) t = 0;
    if (t > 1) t = 1;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace

std::vector<Polyline> clipPolyline(const Polyline& line, const Rect& r) {
    std::vector<Polyline> parts;
    if (line.size() == 1) {
        if (r.contains(line[0])) parts.push_back(line);
        return parts;
    }
    Polyline cur;
    auto flush = [&] {
        if (cur.size() >= 2) parts.push_back(std::move(cur));
        cur.clear();
    };
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        double t0, t1;
        if (!clipSegment(line[i], line[i + 1], r, t0, t1)) {
            flush();
            continue;
        }
        // Points that are not cut are copied unchanged rather than computed, so they stay exactly
        // equal to the originals.
        const Pt a = t0 > 0 ? lerp(line[i], line[i + 1], t0) : line[i];
        const Pt b = t1 < 1 ? lerp(line[i], line[i + 1], t1) : line[i + 1];
        // A cut at the start begins a new part and a cut at the end closes one. A line from x = 0
        // to 10 and back, clipped to 2..6, gives two parts.
        if (t0 > 0) flush();
        if (cur.empty()) cur.push_back(a);
        cur.push_back(b);
        if (t1 < 1) flush();
    }
    flush();
    return parts;
}

Polyline simplify(const Polyline& line, double tolerance) {
    if (line.size() <= 2) return line;
    std::vector<bool> keep(line.size(), false);
    keep.front() = keep.back() = true;
    // Ranges still to be checked wait on a list instead of in recursive calls, so a very long
    // shoreline cannot exhaust the call stack.
    std::vector<std::pair<size_t, size_t>> todo{{0, line.size() - 1}};
    while (!todo.empty()) {
        auto [first, last] = todo.back();
        todo.pop_back();
        double worst = -1;
        size_t at = first;
        for (size_t i = first + 1; i < last; ++i) {
            const double d = distanceToSegment(line[i], line[first], line[last]);
            if (d > worst) {
                worst = d;
                at = i;
            }
        }
        // The farthest point stays and splits the range in two. For (0,0), (5,1), (10,0) the
        // middle point is 1 away: kept at tolerance 0.5, dropped at 2.
        if (at != first && worst > tolerance) {
            keep[at] = true;
            todo.push_back({first, at});
            todo.push_back({at, last});
        }
    }
    Polyline out;
    for (size_t i = 0; i < line.size(); ++i)
        if (keep[i]) out.push_back(line[i]);
    return out;
}

std::vector<Polyline> stitch(std::vector<Polyline> lines) {
    using Key = std::pair<double, double>;
    std::multimap<Key, size_t> ends;  // endpoint -> line index
    std::vector<bool> used(lines.size(), false);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Lines of fewer than two points have nothing to join and are left out of the result.
        if (lines[i].size() < 2) {
            used[i] = true;
            continue;
        }
        ends.insert({{lines[i].front().x, lines[i].front().y}, i});
        ends.insert({{lines[i].back().x, lines[i].back().y}, i});
    }
    auto take = [&](Pt p, size_t self) -> long {
        auto [lo, hi] = ends.equal_range({p.x, p.y});
        for (auto it = lo; it != hi; ++it)
            if (!used[it->second] && it->second != self) return static_cast<long>(it->second);
        return -1;
    };
    std::vector<Polyline> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (used[i]) continue;
        used[i] = true;
        Polyline chain = std::move(lines[i]);
        // Grows the chain at its back, turns it round, grows the other end the same way and turns
        // it back, so the starting line keeps its direction.
        for (int side = 0; side < 2; ++side) {
            for (;;) {
                if (chain.front() == chain.back()) break;  // a closed ring takes nothing more
                long j = take(chain.back(), i);
                if (j < 0) break;
                used[j] = true;
                Polyline& next = lines[j];
                // The match may be at either end of the next line, so it is turned if needed. Its
                // first point is then skipped, being the chain's last: (0,0)-(1,0) and (2,0)-(1,0)
                // give three points.
                if (!(next.front() == chain.back())) std::reverse(next.begin(), next.end());
                chain.insert(chain.end(), next.begin() + 1, next.end());
            }
            std::reverse(chain.begin(), chain.end());
        }
        out.push_back(std::move(chain));
    }
    return out;
}

}  // namespace mapgen
