#pragma once
// The map catalogue, the resident maps and the drawing state.
#include <array>
#include <cstdint>
#include <string>

namespace zolt {

constexpr int kMapCatalogSize = 151;  // entries 1..150 used
constexpr int kMapSlots = 4;
constexpr int kSlotPoints = 1501;  // points 1..1500 used; point 0 is (0, 0)
constexpr int kSlotLabels = 100;   // labels 1..99 used

struct MapEntry {
    std::string mapName;  // 12 characters, DOS 8.3 name
    float mapLat = 0, mapLong = 0, mapExtent = 0;
};

// X = 0 marks an attribute record whose Y is the colour of the next polyline.
struct MapPoint {
    int16_t x = 0, y = 0;
};

struct MapLabel {
    std::string name;  // 12 characters
    float lat = 0, lon = 0, maxRange = 0;
};

struct MapSlot {
    std::string slotMapName;
    float slotOriginLat = 0, slotOriginLong = 0, slotScale = 1;
    float slotUse = 0;
    int slotLabelCount = 0;
    int slotPointCount = 0;
    std::array<MapPoint, kSlotPoints> points{};
    std::array<MapLabel, kSlotLabels> labels{};
};

// The last course line drawn for a station, so a replot can erase it.
struct CourseMark {
    std::string key;  // callsign key, columns 1-10
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct MapState {
    // Catalogue from the map list.
    std::array<MapEntry, kMapCatalogSize> catalog{};
    int mapCount = 0;
    int currentMap = 1, alternateMap = 1;
    float listLat = 0, listLon = 0, listRange = 0;  // the list's default view

    // Resident maps.
    std::array<MapSlot, kMapSlots> slots{};
    int currentSlot = 0, nextSlot = 0, lockedSlot = -1;
    bool mapsEverLoaded = false;

    // Projection of the view on the screen (recomputed by every redraw).
    double mapScale = 10000.0 / 8192, cosLat = 1, xFactor = 1.3714286;

    // FEATURES switches.
    bool showMap = true, showBorders = true, showCalls = true, dimColors = false,
         showHeadings = true, showLabels = true, showRoads = true, showWater = true, tintOn = false;
    // Station filter: all stations, or marked ones, one symbol, "L" the latest only.
    bool showAll = true;
    std::string symbolFilter;
    // Plot modes.
    bool bordersMode = false, hierarchyMode = false;
    int phgMode = 0, dfsMode = 0;
    int phgFillIndex = 0;  // the signal-strength plot's colour choice, 0..9
    bool overlay = false;  // the next redraw draws over the picture

    // The row-25 notice of how to make the maps of the own area: the own position it last
    // looked at (columns 26-43 of the own line; empty before its first look), and whether
    // it has been shown this run.
    std::string areaHintSeen;
    bool areaHintLooked = false, areaHintShown = false;

    // Cursor mark and the hook panel's circle on the screen.
    bool cursorDrawn = false;
    int cursorX = 0, cursorY = 0;
    bool hookCircleDrawn = false;
    int hookCircleX = 0, hookCircleY = 0;

    // The CAP grid: one 24-character record per sectional chart, read once from CAPGRID.dat.
    std::array<std::string, 38> capGrid{};

    std::array<CourseMark, 81> courseMarks{};
    int nextCourseMark = 0;
    // The marks by their key: chains from a bucket of the key, and how many marks are in use
    // (they are handed out from the first).
    static constexpr int kMarkBuckets = 128;
    std::array<int16_t, kMarkBuckets> markChains = [] {
        std::array<int16_t, kMarkBuckets> c{};
        c.fill(-1);
        return c;
    }();
    std::array<int16_t, 81> markNext{};
    int marksUsed = 0;
    // For each PositList index, the mark its station had last (found again by key if not).
    std::array<int, 81> courseMarkHints = [] {
        std::array<int, 81> h{};
        h.fill(-1);
        return h;
    }();

    // The day-hour-minute stamp the ages of stations were last counted from, as hours.
    std::string agesFrom;
    double agesNow = 0;

    // Drawing scratch shown by the fatal diagnostic screen.
    double X = 0, Y = 0, X1 = 0, Y1 = 0;
};

}  // namespace zolt
