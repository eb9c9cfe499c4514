#include "df/bearing_entry.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "forms/number_form.h"
#include "forms/text.h"
#include "station/prompt.h"
#include "station/station.h"

namespace zolt {

namespace {

constexpr int kTemporaryBearingSeconds = 3 * 3600;

// A question whose "_" marks where the answer is typed.
std::string askAtMark(Station& s, std::string_view question) {
    promptRow(s);
    auto& g = s.gfx();
    g.print(question);
    g.locate(g.cursorRow(), g.cursorCol() - 1);
    return readLine(s);
}

void beep(Station& s) {
    s.tone(800, 4.5);
}

// A bearing as the three digits of the report. Whole degrees from 1 to 360 (360 is north),
// so that a negative or fractional result cannot put a wrong direction or a point on the air.
std::string bearingDigits(double b) {
    long deg = std::lround(b);
    while (deg > 360) deg -= 360;
    while (deg <= 0) deg += 360;
    return zeroPad(deg, 3);
}

// One digit of the seven-character text; anything else would shift the fields behind it.
std::string phgDigit(double v) {
    return std::to_string(static_cast<long>(std::clamp(basicInt(v), 0.0, 9.0)));
}

}  // namespace

void enterDfBearing(Station& s, std::string& line, BearingFor whose) {
    line = padTo(line, kPositLen);
    std::string a =
        trim(askLine(s, "DF Bearing (0=OMNI, 360=N. End with R if Relative, M if Mag)"));
    if (a.empty() || a == "0") {
        enterPhg(s, PhgMode::Signal, line);
        putCols(line, 52, "/000/000/");
        return;
    }
    char u = static_cast<char>(std::toupper(static_cast<unsigned char>(a.back())));
    double v = valueOf(std::string_view(a).substr(0, a.size() - 1));
    double b = valueOf(a);
    if (u == 'R')
        b = v + valueOf(cols(line, 45, 47));
    else if (u == 'M')
        b = v + s.cfg.magVar;
    if (b > 360) b -= 360;
    std::string bearing = basicInt(std::fabs(b) + 0.5) == 0 ? "000" : bearingDigits(b);

    if (bearing != "000") {
        std::string q = trim(askAtMark(s, "Enter 1 to 8 Quality (8)? _"));
        if (q.empty()) q = "8";
        std::string group = q.size() == 1 && q[0] >= '1' && q[0] <= '8' ? "90" + q : "000";
        line[43] = '\\';
        // The tag ends the report: nothing of an older comment stays behind it.
        putField(line, 52, kPositLen, "/" + bearing + "/" + group + "/DF-BRG/QAL");
        std::string keep =
            trim(askAtMark(s, "(P)ermanent  or  (T)emporary (canceled after 3 hrs)(T)? _"));
        if (whose == BearingFor::OwnStation) {
            // A permanent bearing also ends the timer of an earlier temporary one.
            s.df.dfTime = keep == "P" ? 0 : s.now();
            s.tm.nextPosTime = s.now();
            s.sw.posInterval = 5;
        }
        std::string freq = trim(askLine(s, "What frequency"));
        if (!freq.empty()) putCols(line, 70, " on " + freq);
        closePromptRow(s);
    }
    if (s.cfg.wxOn && whose == BearingFor::OwnStation) {
        s.cfg.wxOn = false;
        beep(s);
        promptRow(s);
        s.gfx().print(
            "Your WX reporting is NOW OFF.  You must ReSTART ZOLT to resume WX reporting...");
        beep(s);
    }
}

void enterPhg(Station& s, PhgMode mode, std::string& line) {
    line = padTo(line, kPositLen);
    double p = 3, h = 1, g = 3, d = 0;
    std::string a;
    if (mode == PhgMode::Power) {
        a = trim(askLine(s, "Enter your transmitter power in watts (10)"));
        if (!a.empty()) p = basicInt(std::sqrt(std::max(0.0, valueOf(a))));
    } else {
        a = trim(askLine(s, "Enter relative signal strength 0-9 (0 means not heard)"));
        // A strength below 0 is a station that did not hear it.
        p = std::max(0.0, basicInt(valueOf(a)));
    }
    a = trim(askLine(s, "Enter your antenna Height-Above-Average-Terrain in feet (20)"));
    if (!a.empty()) {
        double t = valueOf(a);
        h = t > 0 ? basicInt(std::log(t / 10) / std::log(2.0) + 0.5) : 0;
    }
    a = trim(askLine(s, "Enter your antenna GAIN in dB (3)"));
    if (!a.empty()) g = valueOf(a);
    a = trim(askLine(s, "Enter the direction of your best horizon (0=omni, 360=north, etc)"));
    if (!a.empty()) d = basicInt(valueOf(a) / 45 + 0.5);
    if (p < 0) p = 1;
    if (g < 1) g = 0;
    if (d < 1) d = 0;
    std::string digits = phgDigit(p) + phgDigit(h) + phgDigit(g) + phgDigit(d);
    std::string kind = mode == PhgMode::Signal ? "DFS" : s.tnc.newStampFormat ? "PHG" : "Pwr";
    putField(line, 45, 52, kind + digits + "/");
    closePromptRow(s);
}

void cancelOldBearing(Station& s) {
    if (s.df.dfTime == 0 || !elapsed(s.now(), s.df.dfTime, kTemporaryBearingSeconds)) return;
    s.tab.PositList.edit(0, [](std::string& own) {
        own = padTo(own, kPositLen);
        putField(own, 45, kPositLen, "Beam heading canceled after 3 hours");
    });
    s.df.dfTime = 0;
}

}  // namespace zolt
