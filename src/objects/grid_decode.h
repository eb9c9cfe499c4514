#pragma once
// Grid-square (Maidenhead locator) reports.
#include <string>

namespace zolt {
struct Station;

struct GridReport {
    std::string position;    // latitude, table, longitude as stored, first character dropped
                             // ("3817.  N/07458.  W"); empty for an invalid locator
    int marker = 0;          // 128 short locator, 8 long
    std::string symbolText;  // symbol and comment; "c" for an invalid locator
    float lat = 0, lon = 0;  // the position in degrees (north and WEST positive) when valid
};

// The information field after headerEnd starts with "[" or "@" and has "]" at position 6
// (four-character locator) or 8 (six characters). The field is upper-cased in place. Stations
// of one square are spread over it by their keys, so that they do not hide each other.
GridReport decodeGridReport(Station& s, std::string& line, int headerEnd,
                            const std::string& sourceKey);
}  // namespace zolt
