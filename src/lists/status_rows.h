#pragma once
// The status rows: modes and countdowns on row 1, the setup and controls summary on rows 23
// and 24.
#include <string>

namespace zolt {
struct Station;
// A countdown as row 1 shows it: "75", "2m", ">9".
std::string countdownText(double seconds);
void statusRow1(Station& s);
// Row 1, columns 60-80, while the TNC's link is down or has just come back: " TNC link lost"
// (or " TNC not reachable") framed in light red, " TNC link restored" framed in light green
// for 15 s; false when neither holds and the countdowns belong there.
bool showLinkState(Station& s);
// A message about a port on row 25 (the message row), framed in the colour.
void showLinkMessage(Station& s, const std::string& text, int colour);
void statusRow23(Station& s);  // also draws row 24
void statusRow24(Station& s);
// What the periodic job redraws: row 1 (rows 23 and 24 would cover the traffic window).
void drawStatusRows(Station& s);
// The controls and setup summary (the TAB key, start-up, after the setup menus).
void showSetupSummary(Station& s);
}  // namespace zolt
