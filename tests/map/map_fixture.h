#pragma once
// A station with a small map set of its own: a world, a state and a county map.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "map/maplist.h"
#include "map/posit_lines.h"
#include "station/station.h"
#include "support/test_station.h"

namespace zolt::testing {

class MapFixture : public ::testing::Test {
  protected:
    TestStation t;
    Station& s = t.st();

    // World (8192), state (256 around 40N 75W) and county (16 around 40N 75W).
    void writeMapSet(const std::string& extraRecords = "") {
        t.writeFile("MAPLIST.ZLT",
                    "39.5 default latitude\n76 default longitude\n100 default range\n0\n"
                    "free text before the records\n* BEGIN *\n"
                    "WORLD.MAP,0,0,16000,the world\n"
                    "STATE.MAP,40,75,256,a state\n"
                    "*OLD.MAP,40,75,128,commented out\n"
                    "COUNTY.MAP,40,75,16,a county\n" +
                        extraRecords);
        writeMap("WORLD.MAP", 0, 0, 1);
        writeMap("STATE.MAP", 42, 77, 60);
        writeMap("COUNTY.MAP", 40.2, 75.2, 3000);
    }

    // A map file with one road polyline and a label.
    void writeMap(const std::string& name, double lat, double lon, double scale,
                  const std::string& body = "0,0,12\n10,10\n20,30\n0,-1,0\nTOWN,40,75,64\n") {
        char head[160];
        std::snprintf(head, sizeof head, "%g\n%g\n%g\n0\n0\n0\n0\nheader end\n", lat, lon, scale);
        t.writeFile("MAPS/" + name, head + body);
    }

    void view(double lat, double lon, double range) {
        s.op.centerLat = s.op.cursorLat = static_cast<float>(lat);
        s.op.centerLon = s.op.cursorLon = static_cast<float>(lon);
        s.op.viewRange = static_cast<float>(range);
    }

    std::string currentName() { return s.map.catalog[s.map.currentMap].mapName; }

    void addPosit(const std::string& line, bool marked = false) {
        int i = ++s.tab.positCount;
        s.tab.PositList[i] = line;
        s.tab.positMarked[i] = marked ? -1 : 0;
    }
};

}  // namespace zolt::testing
