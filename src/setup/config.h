#pragma once
// The configuration file, the new-user dialogue and the SETUP and CONTROLS menus.
#include <string>
#include <string_view>
#include <vector>

namespace zolt {
struct Station;

constexpr int kConfigLines = 60;

// Reads cfgName; errNum is non-zero afterwards when it could not be read, which makes start-up
// run the new-user dialogue. A file that ends early loads the lines it has.
void loadConfig(Station& s);
// SETUP SAVE: asks for the extension, writes the file, and makes the current view the home view.
void saveConfig(Station& s);
// The first-run dialogue: callsign, ports and devices, and the own station's entries.
void newUserSetup(Station& s);

// The 60 lines of the file as they are written (without line ends), and a 61st with a gate.
std::vector<std::string> configLines(const Station& s);
// Takes the settings from the lines of a file; missing lines leave their settings as they are.
// False when there is not even an own position line to take.
bool applyConfigLines(Station& s, const std::vector<std::string>& lines);
// The configuration name for an extension answer: cfgName up to its "." and the answer, with a
// leading "/" dropped, padded or cut to 3 characters ("ZLT" when empty).
std::string configNameFor(std::string_view cfgName, std::string_view answer);

// alt-S and its GPS OPTIONS submenu.
void setupMenu(Station& s);
void gpsOptionsMenu(Station& s);
// C and its CW COMMANDS submenu.
void controlsMenu(Station& s);
void cwCommandsMenu(Station& s);

}  // namespace zolt
