#pragma once
// PositList lines built from numbers, and a crowd of stations for the map's tests and
// benchmarks.
#include <cmath>
#include <cstdio>
#include <string>

#include "station/station.h"

namespace zolt::testing {

// "DDMM.mmN" and "DDDMM.mmW" of decimal degrees (longitude WEST positive).
inline std::string latText(double lat) {
    double a = std::fabs(lat);
    int d = static_cast<int>(a);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d%05.2f%c", d, (a - d) * 60, lat < 0 ? 'S' : 'N');
    return buf;
}
inline std::string lonText(double lon) {
    double a = std::fabs(lon);
    int d = static_cast<int>(a);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%03d%05.2f%c", d, (a - d) * 60, lon < 0 ? 'E' : 'W');
    return buf;
}

struct PositSpec {
    std::string call = "N0QQ";
    std::string recved = "201200";  // the test clock's own minute: a fresh report
    char type = '@';
    std::string entered = "201200";
    char zone = '/';
    double lat = 40, lon = 75;
    char symbol = 'N';  // a code without a picture: one pixel, easy to find
    std::string course = "000", speed = "000";
    char motionMark = '/';
    std::string comment;
};

inline std::string positLine(const PositSpec& p) {
    std::string call = p.call;
    call.resize(10, ' ');
    std::string line = call + p.recved + " " + p.type + p.entered + p.zone + latText(p.lat) + "/" +
                       lonText(p.lon) + p.symbol + p.course + p.motionMark + p.speed + p.comment;
    line.resize(80, ' ');
    return line;
}

// A report at (lat, lon) with a symbol, everything else as PositSpec has it.
inline std::string positAt(const std::string& call, double lat, double lon, char symbol) {
    PositSpec p;
    p.call = call;
    p.lat = lat;
    p.lon = lon;
    p.symbol = symbol;
    return positLine(p);
}

// `count` stations of varied symbols and motion scattered around (lat, lon).
inline void fillStations(Station& s, int count, double lat, double lon, double spread) {
    const char symbols[] = ">'-_kvYO/#&[\\bRUfj;$:a";
    int n = count < 78 ? count : 78;
    for (int i = 1; i <= n; ++i) {
        PositSpec p;
        char call[16];
        std::snprintf(call, sizeof call, "N%dTST-%d", i % 10, i);
        p.call = call;
        p.lat = lat + spread * std::sin(i * 2.399) * std::sqrt(i / 78.0);
        p.lon = lon + spread * 1.3 * std::cos(i * 2.399) * std::sqrt(i / 78.0);
        p.symbol = symbols[i % (sizeof symbols - 1)];
        p.type = i % 7 == 0 ? '*' : '@';
        if (i % 3 == 0) {
            char c[8];
            std::snprintf(c, sizeof c, "%03d", (i * 37) % 360 + 1);
            p.course = c;
            p.speed = "035";
        }
        s.tab.PositList[i] = positLine(p);
        s.tab.positMarked[i] = i % 5 == 0 ? -1 : 0;
    }
    s.tab.positCount = n;
}

}  // namespace zolt::testing
