#pragma once
#include <string>
namespace zolt {
struct Station;
// Saves every list to a backup file of that name (without folder or extension).
void saveLists(Station& s, const std::string& name);
}  // namespace zolt
