/*
 * Turns lines in degrees into the station's text map and reads such text back to check it.
 * buildMap works relative to the map centre: it clips to mapArea, scales to map units and searches
 * for a tolerance at which the records fit the table. Each trial goes through shape, which
 * simplifies the lines and rounds them to integer records. mapText writes header, records and
 * labels in a fixed order, and parseMap walks the same order through FieldReader, collecting
 * problems as it goes. Both directions depend on x being 0 only in records that are not points.
 */
#include "mapgen/map_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>

namespace mapgen {

namespace {

constexpr double kMinTolerance = 0.5;  // finer than a map unit is lost to rounding anyway

// The floor of 0.15 takes over beyond about 81.4 degrees. Callers divide by this value, and near a
// pole the plain cosine would let widths grow without bound.
double cosOfLat(double lat) {
    return std::max(std::cos(lat * M_PI / 180), 0.15);
}

// Shifts by whole turns, so 190 becomes -170. Both ends stay as they are: 180 does not turn into
// -180.
double wrap180(double d) {
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    return d;
}

// Lines in degrees relative to the map centre, broken where they jump across the date line.
std::vector<Polyline> relative(const std::vector<Polyline>& lines, double lonE0, double lat0) {
    std::vector<Polyline> out;
    for (const auto& line : lines) {
        Polyline cur;
        for (const auto& p : line) {
            Pt q{wrap180(p.x - lonE0), p.y - lat0};
            // Neighbours on either side of the meridian opposite the centre end up almost a full
            // turn apart, such as 179 and -179. Joining them would draw a stroke across the whole
            // map, so the line ends here.
            if (!cur.empty() && std::abs(q.x - cur.back().x) > 180) {
                if (cur.size() >= 2) out.push_back(std::move(cur));
                cur.clear();
            }
            cur.push_back(q);
        }
        if (cur.size() >= 2) out.push_back(std::move(cur));
    }
    return out;
}

// One clipped piece of a line, kept unrounded so it can be simplified again at many tolerances. y
// grows southwards, because buildMap flips its sign.
struct Prepared {
    int colour;
    double weight;
    Polyline metric;  // map units, x shrunk by the cosine so distances are even
};

// Undoes the stretch buildMap put into x, so records hold degrees times scale on both axes.
std::vector<Record> quantize(const Polyline& metric, double cosLat) {
    std::vector<Record> out;
    for (const auto& p : metric) {
        const double x = p.x / (cosLat * kPixelAspect);
        Record r{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(p.y))};
        r.x = std::clamp(r.x, -kCoordLimit, kCoordLimit);
        r.y = std::clamp(r.y, -kCoordLimit, kCoordLimit);
        // X = 0 would read as an attribute record; one unit off is invisible.
        if (r.x == 0) r.x = x < 0 ? -1 : 1;
        // The comparison comes after the shift away from 0, so x values 0.2 and 0.4 with equal y
        // give one record. A tiny feature can shrink to a single record this way, and shape then
        // drops it.
        if (out.empty() || !(out.back() == r)) out.push_back(r);
    }
    return out;
}

// The polylines simplified at `tolerance`; features smaller than it are dropped.
std::vector<std::pair<int, std::vector<Record>>> shape(const std::vector<Prepared>& lines,
                                                       double tolerance, double cosLat,
                                                       std::vector<bool>* kept = nullptr) {
    std::vector<std::pair<int, std::vector<Record>>> out;
    if (kept) kept->assign(lines.size(), false);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Prepared& l = lines[i];
        // Weight raises both the tolerance and the size below which a feature is dropped: at
        // tolerance 10, weight 2 simplifies at 20 and drops what measures less than 20 corner to
        // corner.
        const double tol = tolerance * l.weight;
        double x0 = 1e18, x1 = -1e18, y0 = 1e18, y1 = -1e18;
        for (const auto& p : l.metric) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        if (tol > kMinTolerance && std::hypot(x1 - x0, y1 - y0) < tol) continue;
        auto recs = quantize(simplify(l.metric, tol), cosLat);
        if (recs.size() < 2) continue;
        out.push_back({l.colour, std::move(recs)});
        // Indexed by input line, not by output, so buildMap can pick the survivors from its own
        // list.
        if (kept) (*kept)[i] = true;
    }
    return out;
}

// Each polyline costs one attribute record on top of its points: lines of 3 and 5 points need 4 +
// 6 = 10.
int recordsNeeded(const std::vector<std::pair<int, std::vector<Record>>>& lines) {
    int n = 0;
    for (const auto& [c, recs] : lines) n += 1 + static_cast<int>(recs.size());
    return n;
}

std::string oneLine(std::string s) {
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}

}  // namespace

// Infinities and NaN become 0, since the number patterns used for reading have no form for them.
// Other values keep up to six decimals, trimmed: 39.300000 becomes 39.3.
std::string decimalText(double v) {
    if (!std::isfinite(v)) v = 0;
    char buf[64];
    if (std::abs(v - std::round(v)) < 1e-9 && std::abs(v) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.0f", std::round(v) == 0 ? 0.0 : std::round(v));
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.6f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    // A tiny negative such as -0.0000001 misses the whole-number test, prints as -0.000000 and is
    // trimmed to -0.
    if (s == "-0") s = "0";
    return s;
}

// The result is symmetric around 0,0, so buildMap can take its scale from xmax and ymax alone.
// Range 256 with view range 64 keeps (256 + 3.2) * 1.02 / 60, about 4.41 degrees, to north and
// south; without a view range it keeps 1.1 * 256 / 60, about 4.69.
Rect mapArea(const MapSpec& spec) {
    if (spec.viewRange > 0 && spec.viewRange < spec.range) {
        // A view of range v is chosen while its centre is less than range - v miles from the
        // map's; it shows 1.05 v above and below and 1.4 v to each side (true miles, at the
        // cosine of its own latitude, which can lie that far nearer the pole).
        const double e = spec.range, v = spec.viewRange, margin = 1.02;
        const double poleward = std::min(std::abs(spec.lat) + e / 60, 89.0);
        const double hv = std::min((e + 0.05 * v) * margin / 60, 180.0);
        const double hu = std::min((e + 0.4 * v) * margin / (60 * cosOfLat(poleward)), 180.0);
        return {-hu, hu, -hv, hv};
    }
    const double hv = std::min(1.1 * spec.range / 60, 180.0);
    // Half a turn is the most there is to show: range 8192 at the equator asks for 198 degrees to
    // each side and gets 180.
    const double hu = std::min(1.45 * spec.range / (60 * cosOfLat(spec.lat)), 180.0);
    return {-hu, hu, -hv, hv};
}

MapFile buildMap(const MapSpec& spec, const std::vector<Layer>& layers,
                 const std::vector<Label>& labels) {
    MapFile m;
    m.originLat = spec.lat;
    m.originLonW = spec.lonW;
    m.range = spec.range;
    m.title = spec.title;
    const Rect area = mapArea(spec);
    // Leave room so rounding can never pass the 16-bit limit.
    m.scale = std::floor(32000 / std::max(area.xmax, area.ymax));
    const double cosLat = cosOfLat(spec.lat);
    const double lonE0 = -spec.lonW;

    // Labels outside the area use up no place, so input order decides which of those inside are
    // kept. This runs before the lines are fitted because having labels costs the lines a record.
    for (const auto& l : labels) {
        if (static_cast<int>(m.labels.size()) == kMaxLabels) break;
        const Pt at{wrap180(-l.lonW - lonE0), l.lat - spec.lat};
        if (!area.contains(at)) continue;
        Label kept = l;
        kept.name = kept.name.substr(0, kMaxLabelName);
        m.labels.push_back(kept);
    }

    std::vector<Prepared> prepared;
    for (const auto& layer : layers) {
        for (const auto& rel : relative(layer.lines, lonE0, spec.lat)) {
            for (auto& part : clipPolyline(rel, area)) {
                Polyline metric;
                metric.reserve(part.size());
                for (const auto& p : part)
                    metric.push_back({p.x * m.scale * cosLat * kPixelAspect, -p.y * m.scale});
                prepared.push_back({layer.colour, layer.weight, std::move(metric)});
            }
        }
    }

    // The marker that opens the labels takes a record too, which leaves 1499 for the lines.
    const int budget = kMaxRecords - (m.labels.empty() ? 0 : 1);
    auto fits = [&](const std::vector<Prepared>& set, double tol) {
        return recordsNeeded(shape(set, tol, cosLat)) <= budget;
    };
    // Finer than a pixel of the view would not show; a map unit is lost to rounding anyway.
    const double finest =
        std::max(kMinTolerance, spec.viewRange > 0 ? pixelDegrees(spec.viewRange) * m.scale : 0);
    // With view range 64 and scale 5000 a pixel is 0.0064 degrees, or 32 map units, and that is
    // the finest tolerance tried.
    m.tolerance = finest;
    auto lines = shape(prepared, finest, cosLat);
    if (recordsNeeded(lines) > budget) {
        // First the coarsest detail that fits; then the features that survive it are
        // simplified more finely with what dropping the small ones saved.
        double lo = finest, hi = finest * 2;
        while (!fits(prepared, hi) && hi < 1e9) lo = hi, hi *= 2;
        // lo does not fit and hi does, unless the doubling ran into its bound; each step keeps it
        // so. The geometric mean suits a bracket found by doubling, as it narrows the ratio
        // between the ends evenly.
        for (int i = 0; i < 24; ++i) {
            const double mid = std::sqrt(lo * hi);
            (fits(prepared, mid) ? hi : lo) = mid;
        }
        // This repeats the trial at hi for its flags alone. The survivors need the same records at
        // hi as all the lines did, so hi is a valid upper end for the second search.
        std::vector<bool> kept;
        shape(prepared, hi, cosLat, &kept);
        std::vector<Prepared> survivors;
        for (size_t i = 0; i < prepared.size(); ++i)
            if (kept[i]) survivors.push_back(prepared[i]);
        double fine = finest, coarse = hi;
        if (fits(survivors, fine)) {
            coarse = fine;
        } else {
            for (int i = 0; i < 24; ++i) {
                const double mid = std::sqrt(fine * coarse);
                (fits(survivors, mid) ? coarse : fine) = mid;
            }
        }
        // coarse never exceeds hi, so no survivor falls to the size test here.
        lines = shape(survivors, coarse, cosLat);
        m.tolerance = coarse;
    }
    // The attribute record is written even when the colour stays the same, because it also
    // separates a polyline from the one before.
    for (auto& [c, recs] : lines) {
        m.records.push_back({0, c});
        m.records.insert(m.records.end(), recs.begin(), recs.end());
    }
    return m;
}

// The header is seven numbers and the title, one per line. Its record count includes the label
// marker, which is written just when there are labels.
std::string mapText(const MapFile& m) {
    std::string out;
    auto line = [&](const std::string& s) { out += s + "\r\n"; };
    line(decimalText(m.originLat));
    line(decimalText(m.originLonW));
    line(decimalText(m.scale));
    line(decimalText(m.range));
    line(std::to_string(m.recordCount()));
    line(std::to_string(m.labels.size()));
    line("0");
    line(oneLine(m.title));
    for (const auto& r : m.records) {
        if (r.x == 0)
            line("0,0," + std::to_string(r.y));
        else
            line(std::to_string(r.x) + "," + std::to_string(r.y));
    }
    if (!m.labels.empty()) {
        line("0,-1,0");
        for (const auto& l : m.labels)
            line(l.name + "," + decimalText(l.lat) + "," + decimalText(l.lonW) + "," +
                 decimalText(l.maxRange));
    }
    return out;
}

namespace {

// Fields as the station's reader takes them: up to a comma or the line end, leading blanks
// skipped, a quoted field runs to its closing quote.
class FieldReader {
  public:
    explicit FieldReader(const std::string& text) {
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string l = text.substr(start, end - start);
            const bool crlf = !l.empty() && l.back() == '\r';
            if (crlf) l.pop_back();
            lines_.push_back(l);
            crlf_.push_back(crlf);
            start = end + 1;
        }
    }
    bool eof() const { return li_ >= lines_.size(); }
    size_t lineNo() const { return li_ + 1; }
    bool lineHasCrLf(size_t n) const { return crlf_[n - 1]; }
    size_t lineCount() const { return lines_.size(); }
    const std::string& current() const { return lines_[li_]; }
    bool moreOnLine() const { return !eof() && pos_ <= lines_[li_].size() && !done_; }

    // The move to the next line waits for the next call, so lineNo still names the line whose last
    // field was just read. Asking for more than a line holds carries on in the following one: with
    // lines "5" and "7,8", two calls give 5 and 7, and lineNo has risen by one. parseMap detects
    // short records by that change.
    std::string field() {
        if (eof()) return "";
        if (done_) {
            ++li_;
            pos_ = 0;
            done_ = false;
            if (eof()) return "";
        }
        const std::string& l = lines_[li_];
        size_t p = pos_;
        while (p < l.size() && (l[p] == ' ' || l[p] == '\t')) ++p;
        std::string f;
        if (p < l.size() && l[p] == '"') {
            size_t q = l.find('"', p + 1);
            if (q == std::string::npos) q = l.size();
            f = l.substr(p + 1, q - p - 1);
            p = q < l.size() ? q + 1 : q;
            // Text between the closing quote and the next comma is dropped.
            size_t c = l.find(',', p);
            p = c == std::string::npos ? l.size() : c;
        } else {
            size_t c = l.find(',', p);
            if (c == std::string::npos) c = l.size();
            f = l.substr(p, c - p);
            p = c;
        }
        if (p < l.size()) {
            pos_ = p + 1;
        } else {
            pos_ = l.size();
            done_ = true;
        }
        return f;
    }
    // Clearing done_ cancels the pending move, so this goes down exactly one line even after the
    // last field was read.
    void skipLine() {
        if (eof()) return;
        ++li_;
        pos_ = 0;
        done_ = false;
    }

  private:
    std::vector<std::string> lines_;
    std::vector<bool> crlf_;
    size_t li_ = 0, pos_ = 0;
    bool done_ = false;  // the current line's fields are used up
};

// Takes the number at the front and ignores the rest: "12abc" gives 12, "1e5" gives 1, and text
// without a number gives 0.
double valueOf(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    static const std::regex num(R"(^[+-]?(\d+\.?\d*|\.\d+))");
    std::smatch mt;
    std::string rest = s.substr(i);
    if (!std::regex_search(rest, mt, num)) return 0;
    return std::stod(mt.str());
}

bool isInteger(const std::string& s) {
    static const std::regex integer(R"(^ *-?\d+ *$)");
    return std::regex_match(s, integer);
}

bool isNumber(const std::string& s) {
    static const std::regex number(R"(^ *[+-]?(\d+\.?\d*|\.\d+) *$)");
    return std::regex_match(s, number);
}

}  // namespace

// Reading goes on after a problem, so the caller gets the map as far as it could be read; only a
// header under eight lines ends it early. The list stops growing at 50 entries.
ParsedMap parseMap(const std::string& text) {
    ParsedMap out;
    MapFile& m = out.map;
    auto problem = [&](size_t line, const std::string& what) {
        if (out.problems.size() < 50)
            out.problems.push_back("line " + std::to_string(line) + ": " + what);
    };
    FieldReader r(text);
    for (size_t n = 1; n <= r.lineCount(); ++n)
        if (!r.lineHasCrLf(n)) {
            problem(n, "does not end with CR LF");
            break;
        }
    if (r.lineCount() < 8) {
        problem(r.lineCount(), "the header needs eight lines");
        return out;
    }
    double header[7];
    for (double& h : header) {
        const size_t at = r.lineNo();
        const std::string f = r.field();
        if (!isNumber(f)) problem(at, "header value is not a number");
        h = valueOf(f);
        r.skipLine();
    }
    m.originLat = header[0];
    m.originLonW = header[1];
    m.scale = header[2];
    m.range = header[3];
    if (!(m.scale > 0)) problem(3, "scale must be positive");
    // Taken as a whole line, not as a field, so commas and quotes in the title survive.
    m.title = r.current();
    r.skipLine();

    bool lastWasAttribute = false;
    int count = 0;
    while (!r.eof()) {
        const size_t at = r.lineNo();
        if (r.current().find_first_not_of(' ') == std::string::npos) {
            problem(at, "blank line (it would read as an attribute record)");
            r.skipLine();
            continue;
        }
        const std::string xs = r.field();
        const std::string ys = r.field();
        // The reader has already taken a field from the next line and goes on from there, so one
        // short record can bring up further problems below it.
        if (r.lineNo() != at) {
            problem(at, "a record needs two values");
            continue;
        }
        if (!isInteger(xs) || !isNumber(ys)) problem(at, "record values must be numbers");
        const double xv = valueOf(xs), yv = valueOf(ys);
        ++count;
        if (xv == 0) {
            const std::string cs = r.field();
            if (r.lineNo() != at) {
                problem(at, "an attribute record needs its colour on the same line");
                continue;
            }
            // This must come before the break, so that the label loop starts on the first label.
            r.skipLine();
            if (yv == -1) break;
            const double c = valueOf(cs);
            if (!isInteger(cs) || c < 0 || c > 15) problem(at, "colour must be 0..15");
            if (lastWasAttribute) problem(at, "two attribute records in a row");
            m.records.push_back({0, static_cast<int>(c)});
            lastWasAttribute = true;
        } else {
            if (count == 1) problem(at, "the first record must set a colour");
            if (r.moreOnLine()) problem(at, "a point record has more than two values");
            r.skipLine();
            if (std::abs(xv) > kCoordLimit || std::abs(yv) > kCoordLimit)
                problem(at, "point outside 16-bit integers");
            m.records.push_back({static_cast<int>(xv), static_cast<int>(std::lround(yv))});
            lastWasAttribute = false;
        }
    }
    // count includes the label marker, the same total that buildMap budgets for.
    if (count > kMaxRecords) problem(r.lineNo(), "more than 1500 records");
    while (!r.eof()) {
        const size_t at = r.lineNo();
        Label l;
        l.name = r.field();
        const std::string lat = r.field(), lon = r.field(), range = r.field();
        if (r.lineNo() != at) {
            problem(at, "a label needs four values");
            continue;
        }
        r.skipLine();
        if (l.name.size() > static_cast<size_t>(kMaxLabelName))
            problem(at, "label name longer than 12 characters");
        if (!isNumber(lat) || !isNumber(lon) || !isNumber(range))
            problem(at, "label position and range must be numbers");
        l.lat = valueOf(lat);
        l.lonW = valueOf(lon);
        l.maxRange = valueOf(range);
        m.labels.push_back(l);
    }
    if (m.labels.size() > static_cast<size_t>(kMaxLabels))
        problem(r.lineNo(), "more than 99 labels");
    if (header[4] != m.recordCount()) problem(5, "record count does not match the records");
    if (header[5] != static_cast<double>(m.labels.size()))
        problem(6, "label count does not match the labels");
    return out;
}

// One to eight characters, then optionally a dot and one to three more: "MIDATL.MAP" passes,
// "midatl.map" and "NORTHAMERICA.MAP" do not.
bool isDosName(const std::string& name) {
    static const std::regex dos(R"(^[A-Z0-9_\-]{1,8}(\.[A-Z0-9_\-]{1,3})?$)");
    return std::regex_match(name, dos);
}

}  // namespace mapgen
