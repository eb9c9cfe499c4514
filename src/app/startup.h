#pragma once
#include <string>
#include <vector>

namespace zolt {

struct Station;

// Start-up up to the main loop: graphics mode, built-in values, configuration or new-user
// dialogue, map list, ports and TNC.
void startUp(Station& s, const std::string& cfgExtension);
// EGA when the display takes it, else 640x200 with the 4/7 vertical scale (16 colours, or two
// when those are refused too).
void chooseGraphicsMode(Station& s);
// After the configuration is read: the command line's gate becomes the configuration's (saved
// only by SETUP's save), or the configuration's gate starts with the pass code of GATE.PAS;
// a gate that cannot start leaves a notice for row 25.
void startConfiguredGate(Station& s);
// startUp, then the main loop; leaves only by ProgramExit.
[[noreturn]] void startStation(Station& s, const std::string& cfgExtension);

// The extension of the configuration file: the 3 characters after the first "/" among the
// arguments, "ZLT" when there is none.
std::string configExtension(const std::vector<std::string>& args);

}  // namespace zolt
