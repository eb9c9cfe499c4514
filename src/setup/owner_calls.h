#pragma once
// The setup menus' calls into subsystems that other files own, kept in one place so each is
// wired once when its owner's entry point arrives.
#include <string>

namespace zolt {
struct Station;
// The sensor refresh and transmit periods dialogue (SETUP POSrate, end of the new-user setup).
void askSensorPeriods(Station& s);
// The POSITS list screen, after the position filter was switched.
void showPositsScreen(Station& s);
// All stations plotted again, after dead reckoning or fading changed.
void replotStations(Station& s);
// Status row 23 (the setup summary) and row 24 (the controls) after a menu changed them.
void redrawSetupStatus(Station& s);
void redrawControlsStatus(Station& s);
}  // namespace zolt
