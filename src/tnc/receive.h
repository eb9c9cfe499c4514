#pragma once
// Monitored packets: the reception loop, the header test and the dispatch of each line.
#include <cstring>
#include <string>
#include <string_view>

namespace zolt {
struct Station;

// Writes `text` (never a part of `to`) over what `to` holds, in the room it has: the
// decoder's fields change with every line, and assign would go through the string's general
// replace each time.
inline void setText(std::string& to, std::string_view text) {
    to.resize(text.size());
    if (!text.empty()) std::memcpy(to.data(), text.data(), text.size());
}

constexpr int kAcceptIgnore = 0, kAcceptProcess = 1, kAcceptWeatherStored = 99;

// Reads and decodes monitored lines until the TNC buffer is empty, or kLinesPerPass lines
// have been handled (the main loop then calls again on its next pass).
constexpr int kLinesPerPass = 200;
void receivePackets(Station& s);
// Decodes one monitored line as the reception loop does (without reading it).
void processLine(Station& s, std::string line);
// The same on the caller's line, which it may change.
void decodeLine(Station& s, std::string& line);
// A packet carried inside another (third-party): decoded as if its source had been heard,
// from the header test on.
void processCarried(Station& s, std::string line);
// Splits the header, sets the decoder's working values and returns acceptCode.
int parseHeader(Station& s, std::string& line, int length);
// The reception display on row 25.
void showRxLine(Station& s, int column, const std::string& text);
// A bare "hhmmss,lat,N,lon,W,..." fix after the header becomes a $GPGGA sentence; false when
// the field is not one.
bool convertBareFix(std::string& line, int headerEnd);
// The beacon and status text of the line (the last step of the dispatch).
void statusTextPath(Station& s, const std::string& line);
}  // namespace zolt
