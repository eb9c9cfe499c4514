#pragma once
namespace zolt {
struct Station;
// Status rows 1, 24 and 25.
void drawStatusRows(Station& s);
// The controls and setup summary (also the TAB key).
void showSetupSummary(Station& s);
}  // namespace zolt
