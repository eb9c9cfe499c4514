#pragma once
// The one-line command menus of the bottom row, the saved map views and Quit.
namespace zolt {
struct Station;
void fileMenu(Station& s);
void inputsMenu(Station& s);
void mapMenu(Station& s);
void plotsMenu(Station& s);
void operationsMenu(Station& s);
// MAPcmds Save: the current view under 3, 5, 7 or 9.
void saveMapView(Station& s);
// Keys 1, 3, 5, 7, 9: false when that view is empty (latitude 0) and nothing happened.
bool recallSavedView(Station& s, int key);
// Q: explains what is saved, then quits on a second Q or resumes on any other key.
void quitCommand(Station& s);
}  // namespace zolt
