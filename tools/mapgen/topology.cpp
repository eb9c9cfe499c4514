/*
 * Turns TopoJSON or GeoJSON into one Topology and picks lines or bounds from it. A TopoJSON
 * document fills the shared arc table, and its shapes hold indices into that table; a GeoJSON
 * document leaves the table empty and its shapes carry their own lines. The reader checks the
 * indices against the table, and pickLines and shapeBounds rely on that when they use them.
 * Counting which shapes use an arc is what separates borders from outlines.
 */
#include "mapgen/topology.h"

#include <algorithm>
#include <fstream>
#include <set>

namespace mapgen {

using nlohmann::json;

namespace {

// Lines, polygons and multipolygons nest their arc lists to different depths; the recursion
// flattens them alike. [[0, -3]] gives 0 and 2, since ~(-3) is 2. Direction and ring grouping are
// lost, so the result serves for ownership and bounds but not for rebuilding rings.
void collectArcs(const json& a, std::vector<int>& out) {
    if (a.is_number_integer()) {
        int i = a.get<int>();
        out.push_back(i < 0 ? ~i : i);
    } else if (a.is_array()) {
        for (const auto& e : a) collectArcs(e, out);
    }
}

// A numeric id becomes its JSON text, so 36 gives "36" while the string "036" keeps its zero. Ids
// in skipOwners are compared as text and must match exactly.
std::string idText(const json& g) {
    if (!g.contains("id")) return "";
    const auto& id = g["id"];
    if (id.is_string()) return id.get<std::string>();
    if (id.is_number()) return id.dump();
    return "";
}

std::string nameOf(const json& g) {
    if (g.contains("properties") && g["properties"].is_object()) {
        const auto& p = g["properties"];
        if (p.contains("name") && p["name"].is_string()) return p["name"].get<std::string>();
    }
    return "";
}

Pt position(const json& c) {
    if (!c.is_array() || c.size() < 2 || !c[0].is_number() || !c[1].is_number())
        throw SourceError("bad coordinate");
    // Further elements, such as a height, are ignored.
    return {c[0].get<double>(), c[1].get<double>()};
}

Polyline positions(const json& cs) {
    if (!cs.is_array()) throw SourceError("bad coordinate list");
    Polyline p;
    for (const auto& c : cs) p.push_back(position(c));
    return p;
}

// Appends to `out`, so the parts of a nested collection gather in one list. A null geometry adds
// nothing, nor does a type without a branch here.
void geometryLines(const json& g, std::vector<Polyline>& out) {
    if (!g.is_object() || !g.contains("type")) return;
    const std::string type = g["type"].get<std::string>();
    // A named empty array, so that `c` can refer to it for the rest of the function when
    // coordinates are missing.
    const json none = json::array();
    const json& c = g.contains("coordinates") ? g["coordinates"] : none;
    if (type == "LineString") {
        out.push_back(positions(c));
    } else if (type == "MultiLineString" || type == "Polygon") {
        for (const auto& l : c) out.push_back(positions(l));
    } else if (type == "MultiPolygon") {
        for (const auto& poly : c)
            for (const auto& ring : poly) out.push_back(positions(ring));
    } else if (type == "GeometryCollection" && g.contains("geometries")) {
        for (const auto& sub : g["geometries"]) geometryLines(sub, out);
    }
}

}  // namespace

Topology readTopology(const json& doc) {
    if (!doc.is_object() || !doc.contains("arcs") || !doc["arcs"].is_array())
        throw SourceError("a topology needs an arcs array");
    Topology t;
    double sx = 1, sy = 1, tx = 0, ty = 0;
    const bool quantized = doc.contains("transform");
    if (quantized) {
        const auto& tr = doc["transform"];
        // at() throws for a missing key, a short array or a wrong type, and all of these become
        // one SourceError.
        try {
            sx = tr.at("scale").at(0).get<double>();
            sy = tr.at("scale").at(1).get<double>();
            tx = tr.at("translate").at(0).get<double>();
            ty = tr.at("translate").at(1).get<double>();
        } catch (const json::exception&) {
            throw SourceError("bad transform");
        }
    }
    for (const auto& arc : doc["arcs"]) {
        Polyline line = positions(arc);
        if (quantized) {
            // A quantized arc holds a first position and then steps from point to point, so the
            // sums restart with each arc. With scale 0.1 and translate 5, the points [10,20] and
            // [1,-2] become (6, 7) and (6.1, 6.8). Scaling the running sum, not each step, keeps
            // rounding errors from piling up along the arc.
            double qx = 0, qy = 0;
            for (auto& p : line) {
                qx += p.x;
                qy += p.y;
                p = {qx * sx + tx, qy * sy + ty};
            }
        }
        t.arcs.push_back(std::move(line));
    }
    if (doc.contains("objects") && doc["objects"].is_object()) {
        for (const auto& item : doc["objects"].items()) {
            // Named, not bound: clang 14 lambdas cannot capture structured bindings.
            const std::string& name = item.key();
            const json& obj = item.value();
            // Creates the entry even when the collection is empty, so pickLines then finds the
            // name and returns no lines instead of throwing.
            std::vector<Shape>& shapes = t.objects[name];
            auto add = [&](const json& g) {
                Shape s{idText(g), nameOf(g), {}, {}};
                if (g.contains("arcs")) collectArcs(g["arcs"], s.arcs);
                // The arcs must be read before the objects for this check. With five arcs, index 5
                // is refused, and so is -6, which collectArcs has turned into 5.
                for (int a : s.arcs)
                    if (a < 0 || a >= static_cast<int>(t.arcs.size()))
                        throw SourceError("arc index out of range in " + name);
                shapes.push_back(std::move(s));
            };
            // Each member of a collection is a shape of its own, which is what lets two of them
            // share an arc; a single geometry makes one shape.
            if (obj.value("type", "") == "GeometryCollection" && obj.contains("geometries")) {
                for (const auto& g : obj["geometries"]) add(g);
            } else {
                add(obj);
            }
        }
    }
    return t;
}

Topology readGeoJson(const json& doc) {
    if (!doc.is_object() || !doc.contains("type")) throw SourceError("not a GeoJSON object");
    Topology t;
    std::vector<Shape>& shapes = t.objects["features"];
    auto addFeature = [&](const json& f) {
        Shape s{idText(f), nameOf(f), {}, {}};
        if (f.contains("geometry")) geometryLines(f["geometry"], s.lines);
        shapes.push_back(std::move(s));
    };
    const std::string type = doc["type"].get<std::string>();
    if (type == "FeatureCollection") {
        if (!doc.contains("features") || !doc["features"].is_array())
            throw SourceError("a FeatureCollection needs features");
        for (const auto& f : doc["features"]) addFeature(f);
    } else if (type == "Feature") {
        addFeature(doc);
    } else {
        Shape s;
        geometryLines(doc, s.lines);
        shapes.push_back(std::move(s));
    }
    return t;
}

// Whatever is not a Topology goes to readGeoJson, which also throws for a document that is no
// object.
Topology readSource(const json& doc) {
    if (doc.is_object() && doc.value("type", "") == "Topology") return readTopology(doc);
    return readGeoJson(doc);
}

Topology readSourceFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw SourceError("cannot open " + path);
    // With exceptions turned off, a syntax error comes back as a discarded value.
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded()) throw SourceError(path + " is not valid JSON");
    // Values of an unexpected type can raise the JSON library's own exceptions, which a direct
    // caller of readSource may meet. Here both kinds become a SourceError with the path in front.
    try {
        return readSource(doc);
    } catch (const json::exception& e) {
        throw SourceError(path + ": " + e.what());
    } catch (const SourceError& e) {
        throw SourceError(path + ": " + e.what());
    }
}

std::vector<Polyline> pickLines(const Topology& t, const std::string& object, const ArcPick& pick) {
    auto it = t.objects.find(object);
    if (it == t.objects.end()) throw SourceError("no object named " + object);
    const std::vector<Shape>& shapes = it->second;
    std::vector<Polyline> out;
    bool hasArcs = false;
    for (const auto& s : shapes) {
        hasArcs = hasArcs || !s.arcs.empty();
        // Lines carry no record of sharing, so they can't be sorted into Interior or Exterior and
        // are given for All alone.
        if (pick.set == ArcSet::All) out.insert(out.end(), s.lines.begin(), s.lines.end());
    }
    if (!hasArcs) return out;

    // Sets, so that a shape using one arc twice counts as one owner; otherwise a cut inside a
    // polygon would pass for a border between two.
    std::vector<std::set<size_t>> owners(t.arcs.size());
    for (size_t si = 0; si < shapes.size(); ++si)
        for (int a : shapes[si].arcs) owners[a].insert(si);
    std::vector<bool> excluded(t.arcs.size(), false);
    if (!pick.notIn.empty()) {
        auto other = t.objects.find(pick.notIn);
        if (other == t.objects.end()) throw SourceError("no object named " + pick.notIn);
        for (const auto& s : other->second)
            for (int a : s.arcs) excluded[a] = true;
    }
    // Walks the arc table, not the shapes, so a shared arc comes out once. An arc used by shapes 2
    // and 5 passes for Interior and fails for Exterior; one used by shape 2 alone does the
    // opposite, unless that shape's id is in skipOwners.
    for (size_t a = 0; a < t.arcs.size(); ++a) {
        if (owners[a].empty() || excluded[a]) continue;
        const size_t n = owners[a].size();
        if (pick.set == ArcSet::Interior && n < 2) continue;
        if (pick.set == ArcSet::Exterior) {
            if (n != 1) continue;
            const std::string& id = shapes[*owners[a].begin()].id;
            if (std::find(pick.skipOwners.begin(), pick.skipOwners.end(), id) !=
                pick.skipOwners.end())
                continue;
        }
        out.push_back(t.arcs[a]);
    }
    return out;
}

Rect shapeBounds(const Topology& t, const Shape& s) {
    std::vector<Pt> pts;
    for (int a : s.arcs) pts.insert(pts.end(), t.arcs[a].begin(), t.arcs[a].end());
    for (const auto& l : s.lines) pts.insert(pts.end(), l.begin(), l.end());
    Rect r{1e9, -1e9, 1e9, -1e9};
    if (pts.empty()) return {0, 0, 0, 0};
    // The full range of longitudes must be known before a point is shifted, hence two passes.
    // Points at 170 and -170 span 340, which counts as crossing the date line; 170 becomes -190
    // and the box runs from -190 to -170.
    double lo = 1e9, hi = -1e9;
    for (const auto& p : pts) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
    const bool wraps = hi - lo > 180;
    for (auto p : pts) {
        if (wraps && p.x > 0) p.x -= 360;
        r.xmin = std::min(r.xmin, p.x);
        r.xmax = std::max(r.xmax, p.x);
        r.ymin = std::min(r.ymin, p.y);
        r.ymax = std::max(r.ymax, p.y);
    }
    return r;
}

}  // namespace mapgen
