#pragma once
#include <string>

namespace zolt {
struct Station;
// Turns an object report into a report from the object itself.
void rewriteObjectReport(Station& s, std::string& line, int sourceEnd, int headerEnd,
                         const std::string& sourceKey);
}  // namespace zolt
