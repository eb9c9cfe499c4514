#pragma once
// Grid-square (Maidenhead locator) reports.
#include <string>

namespace zolt {
struct Station;

struct GridReport {
    std::string position;    // latitude, table, longitude as stored, first character dropped;
                             // empty for an invalid locator
    int marker = 0;          // 128 short locator, 8 long
    std::string symbolText;  // symbol and comment
};

// The information field after headerEnd starts with "[" or "@" and has "]" at position 6 or 8.
GridReport decodeGridReport(Station& s, std::string& line, int headerEnd,
                            const std::string& sourceKey);
}  // namespace zolt
