#pragma once
// State of the position sensors and the weather reports: the fix held back for its course
// and speed, the sensor port's unfinished line, the rain rings and the row-1 weather display.
#include <array>
#include <string>

namespace zolt {

struct SensorState {
    // A GGA or GLL fix waiting for its VTG (the fix-pending time of the timers goes with it).
    std::string heldFixLine;
    int heldFixIndex = -1;
    // Flags of one reading pass of the sensor port.
    bool sentenceSeen = false;
    bool positionSeen = false;  // a GGA or GLL in this pass
    bool fixComplete = false;
    // Characters read from the sensor port that do not yet end in a line end.
    std::string auxRxBuffer;
};

struct WeatherState {
    // Rain counter at the start of each ten-minute slot (0..5, slot 7 the slot last seen,
    // 9 there: not yet started) and of each hour (0..23, slot 26 the hour last seen).
    std::array<int, 8> rainHourRing{0, 0, 0, 0, 0, 0, 0, 9};
    std::array<int, 27> rainDayRing{};
    std::string lastWxText;
    int wxShownIndex = -1;  // the PositList entry whose weather row 1 shows
};

}  // namespace zolt
