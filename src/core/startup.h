#pragma once
#include <string>
#include <vector>

namespace zolt {

struct Station;

// Start-up up to the main loop: graphics mode, built-in values, configuration or new-user
// dialogue, map list, ports and TNC.
void startUp(Station& s, const std::string& cfgExtension);
// startUp, then the main loop; leaves only by ProgramExit.
[[noreturn]] void startStation(Station& s, const std::string& cfgExtension);

// The extension of the configuration file: the 3 characters after the first "/" among the
// arguments, "ZLT" when there is none.
std::string configExtension(const std::vector<std::string>& args);

}  // namespace zolt
