// Map files: a header of seven numbers, then point records, then an optional label section.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "forms/number_form.h"
#include "forms/text.h"
#include "map/maplist.h"
#include "station/prompt.h"
#include "station/station.h"
#include "station/waits.h"

namespace zolt {

namespace {

// Reads values the way sequential text files are read: a value ends at a comma or at the
// line end; leading blanks are skipped; a quoted value runs to its closing quote.
class ValueReader {
  public:
    explicit ValueReader(std::string_view text) : t_(text) {}
    bool atEnd() const { return t_.find_first_not_of(" \t\r\n", pos_) == std::string_view::npos; }
    // The next value, as a view into the text: a map of 1500 points is read without a copy
    // of each number, and its characters are scanned by the library's searches.
    std::string_view view() {
        pos_ = after(t_.find_first_not_of(" \t", pos_));
        // A value never starts on the line end of the one before.
        if (lineEnded_) pos_ = after(t_.find_first_not_of("\r\n ", pos_));
        std::string_view out;
        if (pos_ < t_.size() && t_[pos_] == '"') {
            size_t close = t_.find('"', pos_ + 1);
            if (close == std::string_view::npos) close = t_.size();
            out = t_.substr(pos_ + 1, close - pos_ - 1);
            pos_ = close < t_.size() ? close + 1 : close;
            pos_ = after(t_.find_first_of(",\n", pos_));
        } else {
            size_t start = pos_;
            pos_ = after(t_.find_first_of(",\n", pos_));
            out = t_.substr(start, pos_ - start);
            size_t last = out.find_last_not_of("\r ");
            out = out.substr(0, last == std::string_view::npos ? 0 : last + 1);
        }
        lineEnded_ = pos_ >= t_.size() || t_[pos_] == '\n';
        if (pos_ < t_.size()) ++pos_;
        return out;
    }
    double numberWithin(double lo, double hi) { return valueWithin(view(), lo, hi); }
    // Skips what is left of the line the last value came from.
    void skipRest() {
        if (lineEnded_) return;
        skipLine();
    }
    // Skips one whole line.
    void skipLine() {
        pos_ = after(t_.find('\n', pos_));
        if (pos_ < t_.size()) ++pos_;
        lineEnded_ = true;
    }

  private:
    // A search's answer as a position: not found is the end of the text.
    size_t after(size_t found) const { return found == std::string_view::npos ? t_.size() : found; }
    std::string_view t_;
    size_t pos_ = 0;
    bool lineEnded_ = true;
};

int16_t toInt16(double v) {
    if (!(v > -32768)) return -32768;
    if (v > 32767) return 32767;
    return static_cast<int16_t>(v);
}

int chooseSlot(MapState& m) {
    if (m.nextSlot >= 0 && m.nextSlot < kMapSlots) return m.nextSlot;
    int best = 0;
    for (int i = 1; i < kMapSlots; ++i)
        if (m.slots[i].slotUse < m.slots[best].slotUse) best = i;
    for (auto& slot : m.slots) slot.slotUse = 1;
    return best;
}

// A map holds 1500 points and 99 labels; this is room for them with generous line ends and
// comments, and keeps a damaged file of gigabytes from being read.
constexpr size_t kMapFileBytes = 256 * 1024;

// What a map file's bytes give, to be copied into the slot that takes the map.
struct MapRead {
    float originLat = 0, originLong = 0, scale = 1;
    std::vector<MapPoint> points;  // the slot's points from 1 on
    std::vector<MapLabel> labels;  // the slot's labels from 1 on
    int dropped = 0;               // points beyond the table
    bool labelsCut = false;        // labels beyond the table
    // What the reading depended on besides the bytes.
    double aspectY = 0;
    bool fileCut = false;
};

MapRead readMap(std::string_view content, double aspectY, bool fileCut) {
    MapRead r;
    r.aspectY = aspectY;
    r.fileCut = fileCut;
    ValueReader in(content);
    // Origin, scale and four unused values; beyond these limits no map means anything, and
    // the drawing would overflow its screen coordinates.
    const double limits[7] = {90, 180, 1e7, 1e30, 1e30, 1e30, 1e30};
    double header[7];
    for (int i = 0; i < 7; ++i) {
        header[i] = in.numberWithin(-limits[i], limits[i]);
        in.skipRest();
    }
    in.skipLine();
    r.originLat = static_cast<float>(header[0]);
    r.originLong = static_cast<float>(header[1]);
    r.scale = static_cast<float>(header[2]);
    // A map without a scale would divide by zero when drawn; one of less than a unit per
    // 1000 degrees would throw its points far off any screen.
    if (std::fabs(r.scale) < 1e-3f) r.scale = 1;

    bool labels = false;
    auto room = [&r] { return static_cast<int>(r.points.size()) < kSlotPoints - 1; };
    while (!in.atEnd()) {
        // Points are 16-bit; wider values are taken at the limit.
        double x = std::trunc(in.numberWithin(-32768, 32767));
        double y = in.numberWithin(-32768, 32767);
        if (x == 0) {
            double colour = in.numberWithin(0, 15);
            in.skipRest();
            if (room())
                r.points.push_back({0, static_cast<int16_t>(static_cast<int>(colour) & 15)});
            else
                ++r.dropped;
            if (y == -1) {
                labels = true;
                break;
            }
            continue;
        }
        // Points beyond the table are dropped; a label section after them is still read.
        if (room())
            r.points.push_back({toInt16(x), toInt16(static_cast<double>(roundEven(y * aspectY)))});
        else
            ++r.dropped;
    }
    if (labels) {
        while (!in.atEnd() && static_cast<int>(r.labels.size()) < kSlotLabels - 1) {
            MapLabel label;
            assignPadded(label.name, in.view(), 12);
            label.lat = static_cast<float>(in.numberWithin(-90, 90));
            label.lon = static_cast<float>(in.numberWithin(-180, 180));
            label.maxRange = static_cast<float>(in.numberWithin(0, 1e6));
            in.skipRest();
            r.labels.push_back(std::move(label));
        }
        if (!in.atEnd()) r.labelsCut = true;
    }
    return r;
}

std::string mapPath(const std::string& name) {
    if ((name.size() > 1 && name[1] == ':') ||
        (!name.empty() && (name[0] == '\\' || name[0] == '.')))
        return name;
    return "MAPS\\" + name;
}

}  // namespace

void loadMap(Station& s, int index) {
    auto& m = s.map;
    if (index < 0 || index >= kMapCatalogSize) index = 0;
    const std::string& name = m.catalog[index].mapName;
    std::string shortName = rtrim(name);
    int slotIndex = chooseSlot(m);

    auto& g = s.gfx();
    g.printAt(
        25, 1,
        "   ******   LOADING  NEW  MAP  (" + shortName + ")  INTO  ON-LINE  MEMORY   ******   ");
    frameRow(s, 25, 11);

    std::string content;
    bool cut = false;
    if (shortName.empty() ||
        s.io.files().readText(mapPath(shortName), content, &cut, kMapFileBytes) != 0) {
        m.currentSlot = 0;
        pause(s, 1);
        return;
    }

    // The same bytes were read before far more often than not: the shipped maps at every
    // change of view.
    const MapRead* read = s.io.files().memo().find<MapRead>("map", content);
    if (!read || read->aspectY != s.op.aspectY || read->fileCut != cut)
        read = &s.io.files().memo().keep("map", content, readMap(content, s.op.aspectY, cut));
    MapSlot& slot = m.slots[slotIndex];
    slot.slotOriginLat = read->originLat;
    slot.slotOriginLong = read->originLong;
    slot.slotScale = read->scale;
    std::copy(read->points.begin(), read->points.end(), slot.points.begin() + 1);
    std::copy(read->labels.begin(), read->labels.end(), slot.labels.begin() + 1);
    slot.slotLabelCount = static_cast<int>(read->labels.size());
    const int count = static_cast<int>(read->points.size());
    const int dropped = read->dropped;
    cut = cut || read->labelsCut;
    if (cut || dropped > 0) {
        // Said where the loading notice stood, long enough to be read.
        std::string notice = " MAP (" + shortName + ") CUT: ONLY " +
                             std::to_string(kSlotPoints - 1) + " POINTS, " +
                             std::to_string(kSlotLabels - 1) + " LABELS, " +
                             std::to_string(kMapFileBytes / 1024) + " KB ARE READ";
        g.printAt(25, 1, padTo(notice, 80));
        frameRow(s, 25, 12);
        pause(s, 2);
    }
    slot.slotPointCount = count;
    slot.slotMapName = name;
    m.currentSlot = slotIndex;
    if (m.nextSlot < kMapSlots) ++m.nextSlot;
    m.mapsEverLoaded = true;
}

}  // namespace zolt
