#pragma once
// DX cluster mode.
#include <string>

namespace zolt {
struct Station;
void dxIdleStep(Station& s);
void handleDxLine(Station& s, const std::string& info, const std::string& header);
}  // namespace zolt
