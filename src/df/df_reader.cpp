#include "df/df_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "forms/number_form.h"
#include "forms/text.h"
#include "station/station.h"
#include "station/waits.h"

namespace zolt {

namespace {

constexpr float kDopplerSystems = 99;
constexpr double kDegPerRad = 57.3;
// A backlog this long is stale: it goes before anything is read.
constexpr int kBacklog = 254;
constexpr int kDiscardStep = 80;
constexpr int kMaxHits = 8;

struct BearingSums {
    int n = 0;
    double S = 0, C = 0;
    void add(double bearing) {
        double a = (90 - bearing) / kDegPerRad;
        S += std::sin(a);
        C += std::cos(a);
        ++n;
    }
};

// A Doppler Systems record: the text up to the next comma or CR.
std::string readRecord(platform::SerialPort& port) {
    std::string r;
    for (int c = port.readChar(); c >= 0; c = port.readChar()) {
        if (c == ',' || c == '\r') break;
        r += static_cast<char>(c);
    }
    return r;
}

// The bearing of a record, or -1 when it is none: out of range (361 and above), or not a
// number at all (a garbled record, or an empty one between two separators), which would
// otherwise count as north.
double recordBearing(std::string_view record) {
    size_t first = record.find_first_not_of(" \n\t");
    size_t last = record.find_last_not_of(" \n\t");
    if (first == std::string_view::npos) return -1;
    std::string_view t = record.substr(first, last - first + 1);
    bool digit = false, point = false;
    for (char c : t) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return -1;
        }
    }
    if (!digit) return -1;
    double b = valueOf(t);
    return b < 361 ? b : -1;
}

// A VORKA character: "@" to "O" count clockwise from north, the grave accent to "o" back
// from 360, in sixteenths of a circle; -1 for any other character.
double vorkaBearing(unsigned char c) {
    if (c >= 64 && c <= 79) return 22.5 * (c - 64);
    if (c >= 96 && c <= 111) return 22.5 * (112 - c);
    return -1;
}

int hitCount(double samples, float refreshPeriod) {
    if (!(refreshPeriod > 0)) return kMaxHits;
    return static_cast<int>(std::clamp(basicInt(samples / refreshPeriod), 0.0, 8.0));
}

std::string firstDigit(int v) {
    return std::string(1, static_cast<char>('0' + std::clamp(v, 0, 9)));
}

void showReadout(Station& s, const std::string& result) {
    auto& g = s.gfx();
    g.printAt(1, 17, spaces(34));
    g.printAt(1, 17, " DF Bearing/Hits-Quality = " + result);
    g.box(132, 0, 402, static_cast<int>(std::lround(14 * s.op.aspectY)), 13);
}

}  // namespace

std::string readDopplerDf(Station& s, std::string& line, double elapsed) {
    line = padTo(s.tab.PositList.line(0), kPositLen);
    auto& port = s.auxPort();
    while (port.waiting() >= kBacklog)
        for (int i = 0; i < kDiscardStep; ++i) port.readChar();
    if (port.waiting() < 8) pause(s, 1);

    BearingSums sums;
    int hits = 0;
    std::string tag;
    if (s.cfg.dfOn == kDopplerSystems) {
        while (port.waiting() >= 6) {
            double b = recordBearing(readRecord(port));
            if (b >= 0) sums.add(b);
        }
        hits = hitCount(4.0 * sums.n, s.cfg.refreshPeriod);
        tag = "/DSInc DF";
    } else {
        for (char c : port.readAll()) {
            double b = vorkaBearing(static_cast<unsigned char>(c));
            if (b >= 0) sums.add(b);
        }
        hits = hitCount(sums.n, s.cfg.refreshPeriod);
        tag = "/VORKA DF";
    }

    std::string result = "none";
    if (sums.n > 0) {
        double S = sums.S, C = sums.C;
        // Both sums 0 (opposite bearings that cancel exactly) give no direction: the quality
        // says so, and the angle must stay a number.
        double ratio = C != 0  ? S / C
                       : S > 0 ? std::numeric_limits<double>::infinity()
                       : S < 0 ? -std::numeric_limits<double>::infinity()
                               : 0;
        double b = basicInt((C > 0 ? 90 : 270) - std::atan(ratio) * kDegPerRad);
        if (s.cfg.gpsOn) b += valueOf(cols(s.tab.PositList.line(0), 45, 47));
        // On the circle, whatever the course: with 57.3 for the radian a mean bearing a few
        // thousandths of a degree west of north comes out as -1.
        while (b > 360) b -= 360;
        while (b < 0) b += 360;
        double n2 = static_cast<double>(sums.n) * sums.n;
        // Agreeing samples give exactly 8; rounding must not make it 7.
        int quality = static_cast<int>(std::min(8.0, basicInt(8 * (S * S + C * C) / n2 + 1e-9)));
        result =
            zeroPad(static_cast<long>(b), 3) + "/" + firstDigit(hits) + "0" + firstDigit(quality);
        line[43] = '\\';
        putField(line, 52, kPositLen, "/" + result + tag);
        if (elapsed > s.cfg.xmitPeriod) s.tm.nextPosTime = s.now() - 1;
    }
    showReadout(s, result);
    return result;
}

void readDirectionFinder(Station& s) {
    double now = s.now();
    double since = std::fabs(now - s.tm.sensorPollTime);
    s.tm.sensorPollTime = now;
    std::string line;
    readDopplerDf(s, line, since);
    s.tnc.pendingPositLine = line;
}

}  // namespace zolt
