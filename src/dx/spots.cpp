// Spots, announcements and weather lines of a DX cluster. A spot reads, by column:
//   DX de KD9XYZ:    14025.0  JA1XXA       CW 599 strong signal           1830Z
//   1     7         17    24  27           40                             71
// the spotter, the frequency in kHz right-aligned to column 24 (so that columns 17-19 hold the
// MHz figure), the spotted call, the comment and the time.
#include <string>

#include "dx/dx_cluster.h"
#include "dx/dx_lines.h"
#include "forms/number_form.h"
#include "forms/text.h"
#include "lists/list_screens.h"
#include "lists/table_ops.h"
#include "morse/morse.h"
#include "objects/grid_decode.h"
#include "station/prompt.h"
#include "station/station.h"
#include "tnc/positions.h"

namespace zolt {

namespace {

constexpr int kSpotLength = 75;

// The cluster user a line was sent to (the header's destination) is listed as such.
void noteClusterUser(Station& s, const std::string& header) {
    int gt = find(header, '>');
    int colon = find(header, ':', gt + 1);
    if (gt == 0 || colon == 0) return;
    std::string dest(cols(header, gt + 1, colon - 1));
    // The destination, not the digipeaters after it.
    if (size_t comma = dest.find(','); comma != std::string::npos) dest.resize(comma);
    if (dest.empty()) return;
    std::string key = stationKey(dest);
    findLatest(s, key);
    if (s.op.latestIndex == -1) addLatest(s, key, "DX");
}

bool alreadyLogged(const Station& s, const std::string& text) {
    int n = std::min(s.tab.allCount, kMaxAll);
    for (int i = 1; i <= n; ++i)
        if (trailingTrimmed(s.tab.AllList[i]) == text) return true;
    return false;
}

bool passesFilter(const Station& s, const std::string& text) {
    double mhz = valueOf(cols(text, 17, 19));
    float f = s.cfg.dxSpotFilter;
    return f == 0 || (f == 1 && mhz < 30) || (f == 2 && mhz > 26);
}

// Below the lines of the ALL screen, or on row 23 framed in light red.
void printNewLine(Station& s, const std::string& text) {
    if (s.tab.allCount >= kMaxAll) return;
    int row = s.tab.allCount - s.screens.all.first + 7;
    bool onAll = s.op.currentScreen == "ALL" && row <= 23;
    if (!onAll) row = 23;
    s.gfx().printAt(row, 1, padTo(text, 80));
    if (!onAll) frameRow(s, 23, 12);
}

// The frequency as Morse sends it: the kHz figure, its decimal point sent as R.
std::string morseFrequency(const std::string& text) {
    int point = find(text, '.', 18);
    if (point == 23) return std::string(cols(text, 17, 22));
    if (point == 22) return std::string(cols(text, 17, 21));
    if (point == 20) return std::string(cols(text, 17, 19)) + "R" + std::string(cols(text, 21, 23));
    return trim(cols(text, 17, 24));
}

struct SpotPlace {
    std::string entered;   // columns 18-25 of the position line
    std::string position;  // columns 26-43; empty when there is none
    char symbol = 'c';
};

// The call-area digit of a spotted call: its third character, else its second.
char areaDigit(const std::string& text) {
    std::string_view third = mid(text, 29, 1);
    if (!third.empty() && third[0] >= '0' && third[0] <= '9') return third[0];
    std::string_view second = mid(text, 28, 1);
    return second.empty() ? ' ' : second[0];
}

// The table key of a call: Canada and the mainland United States by call area, everything
// else by its first characters.
std::string prefixKey(const std::string& text) {
    std::string p(cols(text, 27, 28));
    if (p == "VE" || p == "VA") return std::string("*") + areaDigit(text);
    if ((p > "A9" && p < "AH") || (p > "K/" && p < "KH") || (p > "N/" && p < "NH") ||
        (p > "W/" && p < "WH"))
        return std::string("#") + areaDigit(text);
    return std::string(cols(text, 27, 35));
}

SpotPlace placeSpot(Station& s, const std::string& text, const std::string& callKey) {
    SpotPlace p;
    if (upper(cols(text, 40, 43)) == "IOTA") p.symbol = 'i';
    if (find(text, ' ', 40) == 44) {
        // A comment that starts with a four-character grid square places the spot there.
        std::string square = "[" + std::string(cols(text, 40, 43)) + "] /";
        GridReport g = decodeGridReport(s, square, 0, callKey);
        if (!g.position.empty() && !g.symbolText.empty()) {
            p.symbol = g.symbolText[0];
            p.entered = square;
            p.position = g.position;
            return p;
        }
    }
    std::string pos = prefixPosition(s, prefixKey(text));
    if (!pos.empty()) {
        p.entered = "*ByCall/";
        p.position = pos.substr(1);
    }
    return p;
}

}  // namespace

std::string spotMorseText(const Station& s, const std::string& text) {
    std::string morse(cols(text, 27, 32));
    if (s.cfg.cwFreqDx) morse += " AT" + morseFrequency(text);
    return morse;
}

void handleSpotLine(Station& s, const std::string& info, const std::string& header, bool spot) {
    std::string text = rtrim(left(info, kSpotLength));
    noteClusterUser(s, header);
    if (alreadyLogged(s, text) || !passesFilter(s, text)) return;
    printNewLine(s, text);

    SpotPlace place;
    std::string callKey = padTo(cols(text, 27, 36), 10);
    if (spot && !trim(callKey).empty()) place = placeSpot(s, text, callKey);

    if (spot && s.sw.cwEnabled) sendMorse(s, spotMorseText(s, text));

    appendAll(s, text);
    if (!place.position.empty()) {
        findPosit(s, callKey);
        // Someone spotting this station does not move its own position line.
        if (s.op.positIndex != 0) {
            if (s.op.positIndex == -1) addPosit(s, callKey);
            s.tnc.pendingPositLine = callKey + padTo(s.op.rxStamp, 7) + padTo(place.entered, 8) +
                                     padTo(place.position, 18) + place.symbol +
                                     std::string(cols(text, 40, 75));
            storePosition(s);
        }
    }
    if (s.op.currentScreen == "ALL") showAllList(s);
}

}  // namespace zolt
