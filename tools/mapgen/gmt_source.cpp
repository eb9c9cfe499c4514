/*
 * Turns a query into a run of `gmt coast` and its printed text into joined polylines. The
 * arguments are built from the query, the program runs with a temporary folder of its own, and its
 * exit status and messages are checked before the output is used. The text is then parsed into
 * segments, and ends that differ only by rounding are made equal so that they can be stitched.
 */
#include "mapgen/gmt_source.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "platform/program_run.h"

namespace mapgen {

std::vector<Polyline> parseGmtSegments(const std::string& text) {
    std::vector<Polyline> out;
    Polyline cur;
    auto flush = [&] {
        // A segment needs two points to make a line; a lone point is dropped.
        if (cur.size() >= 2) out.push_back(std::move(cur));
        cur.clear();
    };
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '>') {
            flush();
            continue;
        }
        const char* p = line.c_str();
        char* end = nullptr;
        errno = 0;
        const double x = std::strtod(p, &end);
        const bool gotX = end != p && errno == 0;
        // The second number is read from where the first one stopped, so blanks and tabs both work
        // and anything after it is ignored.
        p = end;
        const double y = std::strtod(p, &end);
        const bool gotY = end != p && errno == 0;
        // strtod also accepts "nan" and "inf", hence the finite test. A bad line ends the segment
        // instead of being skipped, as skipping would draw a straight line across the gap.
        if (!gotX || !gotY || !std::isfinite(x) || !std::isfinite(y) || y < -90 || y > 90) {
            flush();
            continue;
        }
        cur.push_back({x, y});
    }
    flush();
    return out;
}

std::vector<std::string> gmtArguments(const GmtQuery& q) {
    char region[160];
    // Written west/east/south/north, for example -R-76.500000/-76.400000/38.900000/39.000000.
    std::snprintf(region, sizeof region, "-R%.6f/%.6f/%.6f/%.6f", q.region.xmin, q.region.xmax,
                  q.region.ymin, q.region.ymax);
    std::vector<std::string> a = {"coast", region, std::string("-D") + q.resolution, "-M"};
    switch (q.feature) {
        case GmtFeature::Shore: {
            a.push_back("-W");
            char area[64];
            // The smallest area goes along with shores only; the other features ignore it.
            std::snprintf(area, sizeof area, "-A%.6f", q.minAreaKm2);
            a.push_back(area);
            break;
        }
        case GmtFeature::Rivers:
            a.push_back("-Ir");
            break;
        case GmtFeature::NationalBorders:
            a.push_back("-N1");
            break;
        case GmtFeature::StateBorders:
            a.push_back("-N2");
            break;
    }
    return a;
}

namespace {

// gmt keeps a history file in the working folder, or in GMT_TMPDIR: a folder of our own, so
// that nothing lands beside the caller's files.
class GmtFolder {
  public:
    GmtFolder() {
        std::string t = (std::filesystem::temp_directory_path() / "mapgen-gmt-XXXXXX").string();
        // mkdtemp writes the final name over the X's. If it fails, the folder name stays empty, no
        // variable is set and gmt uses its own default place.
        if (mkdtemp(t.data())) dir_ = t;
    }
    ~GmtFolder() {
        // With an error code, a failed removal is ignored instead of throwing from the destructor.
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    std::vector<std::string> environment() const {
        if (dir_.empty()) return {};
        return {"GMT_TMPDIR=" + dir_};
    }

  private:
    std::string dir_;
};

zolt::platform::ProgramResult run(const std::string& program,
                                  const std::vector<std::string>& args) {
    // Made at the first run, shared by later ones and removed when the program ends.
    static const GmtFolder folder;
    zolt::platform::ProgramResult r;
    std::string why;
    // Only a failure to run the program throws here; a non-zero exit status goes back to the
    // caller to judge.
    if (!zolt::platform::runProgram(program, args, folder.environment(), r, why))
        throw std::runtime_error(why);
    return r;
}

}  // namespace

std::vector<Polyline> joinNearEnds(std::vector<Polyline> lines, double tolerance) {
    // Snap ends to a grid of the tolerance so that equal keys find each other.
    auto key = [&](Pt p) {
        return std::make_pair(std::llround(p.x / tolerance), std::llround(p.y / tolerance));
    };
    for (auto& l : lines) {
        if (l.size() < 2) continue;
        const auto kf = key(l.front()), kb = key(l.back());
        // Equal grid numbers times the same tolerance give identical doubles, which stitch needs
        // as it compares exactly. At 1e-7, both 1.00000004 and 0.99999998 become grid number
        // 10000000. Only the ends move, never the points between.
        l.front() = {kf.first * tolerance, kf.second * tolerance};
        l.back() = {kb.first * tolerance, kb.second * tolerance};
    }
    return stitch(std::move(lines));
}

std::vector<Polyline> gmtLines(const GmtQuery& q, const std::string& gmt) {
    const auto r = run(gmt, gmtArguments(q));
    if (r.status != 0)
        throw std::runtime_error("gmt coast failed (" + std::to_string(r.status) + "): " + r.err);
    // Asked for one resolution, gmt quietly uses another when the first is not installed.
    if (r.err.find("not available") != std::string::npos ||
        r.err.find("ubstitut") != std::string::npos)
        throw std::runtime_error("gmt coast: " + r.err);
    return joinNearEnds(parseGmtSegments(r.out));
}

bool gmtAvailable(const std::string& gmt) {
    try {
        // A real query on a small box, with the default shore feature and full resolution. A
        // program that cannot run, an error, a replaced resolution or an empty answer each give
        // false.
        GmtQuery q;
        q.region = {-76.5, -76.4, 38.9, 39.0};
        return !gmtLines(q, gmt).empty();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace mapgen
