// A map file as a map maker or an editor left it: loaded into a cache slot and drawn at the
// view of its catalogue entry and at two other ranges, with its labels and the stations
// over it. The slot keeps at most 1500 points and 99 labels.
#include <string_view>

#include "fuzz/fuzz_station.h"
#include "fuzz/fuzz_target.h"
#include "map/maplist.h"
#include "map/plot.h"

using namespace zolt;
using zolt::fuzz::require;

ZOLT_FUZZ_TARGET(map_file) {
    auto& fs = fuzz::FuzzStation::get();
    Station& s = fs.fresh();
    fs.writeFile("MAPS/FUZZ.MAP", bytes);
    auto& m = s.map;
    m.catalog[1] = MapEntry{"FUZZ.MAP    ", 38.98f, 76.48f, 8192};
    m.lockedSlot = -1;
    loadMap(s, 1);
    require(m.currentSlot >= 0 && m.currentSlot < kMapSlots, "currentSlot a cache slot");
    const MapSlot& slot = m.slots[m.currentSlot];
    require(slot.slotPointCount >= 0 && slot.slotPointCount <= 1500, "at most 1500 points");
    require(slot.slotLabelCount >= 0 && slot.slotLabelCount <= 99, "at most 99 labels");
    for (int i = 1; i <= slot.slotPointCount; ++i)
        if (slot.points[i].x == 0)
            require(slot.points[i].y >= 0 && slot.points[i].y <= 15, "colours 0..15");
    for (int i = 1; i <= slot.slotLabelCount; ++i)
        require(slot.labels[i].name.size() == 12, "label names of 12 characters");

    s.op.currentScreen = "MAP";
    m.lockedSlot = m.currentSlot;  // drawn whatever the view
    for (float range : {16.0f, 0.125f, 8192.0f}) {
        s.op.viewRange = range;
        redrawMap(s);
        plotAllStations(s);
    }
}
