#pragma once
// The help menu (F1 and ?), its text screens, the README file viewer, the title screen, the
// on-screen help strip and the new-user hint on the map.
#include <string>
#include <string_view>

namespace zolt {
struct Station;

void helpMenu(Station& s);

// The screens of the menu, each also callable on its own.
void showKeySummary(Station& s);   // H
void showInfoPage(Station& s);     // I
void showMoreHelp(Station& s);     // M
void showNewUserHelp(Station& s);  // N: waits for ENTER
void showTncNotes(Station& s);     // A
void showTitleScreen(Station& s);  // L, and at start-up
// F: lists the README folder, asks for a file and pages through it.
void readmeViewer(Station& s);
// The name the viewer opens for an answer: upper case, ".TXT" added when it has no extension,
// in the README folder. Empty for a name that reaches outside that folder.
std::string readmeFileName(std::string_view answer);

// The help strip on rows 1-3 from helpStripIndex (O starts it at 1); 0 turns it off and puts the
// cursor read-out back in its place.
void showHelpStrip(Station& s);
// Up (-1) and Down (+1) while the strip is on: three entries back or on, wrapping.
void scrollHelpStrip(Station& s, int direction);
// Any other key ends the strip.
void endHelpStrip(Station& s);
// The strip's 36 entries, 1..36.
std::string_view helpStripEntry(int entry);

// Drawn by the map redraw while the station has no position of its own yet.
void showNewUserHint(Station& s);

}  // namespace zolt
