#pragma once
namespace zolt {
struct Station;
// Reads cfgName; errNum is non-zero afterwards when it could not be read.
void loadConfig(Station& s);
void saveConfig(Station& s);
void newUserSetup(Station& s);
}  // namespace zolt
